#pragma once
// The camera rig.

namespace engine {
class ComponentRegistry;
}

void RegisterUtilityComponents(engine::ComponentRegistry& registry);
