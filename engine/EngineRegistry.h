#pragma once
// The engine's own component types that data files may name, added to a registry beside the game's.

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
