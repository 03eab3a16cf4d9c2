#pragma once
// The UI's component types, enums and asset kinds (sprites from image files, fonts from TrueType
// files) as data files name them. Called from the engine's registry.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
