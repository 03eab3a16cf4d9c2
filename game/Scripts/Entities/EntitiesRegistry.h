#pragma once
// The hero, the enemies, their ragdolls and finishers, and the enums their fields take.

namespace engine {
class ComponentRegistry;
}

void RegisterEntityComponents(engine::ComponentRegistry& registry);
