#pragma once
// The level's triggers, pads, pickups and set-up objects, and the level types.

namespace engine {
class ComponentRegistry;
}

void RegisterObjectComponents(engine::ComponentRegistry& registry);
