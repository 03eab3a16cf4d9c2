#pragma once
// The physics component types and enums as data files name them. Called from the engine's registry.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
