#pragma once
// The navigation component types and enums as data files name them. Called from the engine's registry.

namespace engine {

class ComponentRegistry;

void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace engine
