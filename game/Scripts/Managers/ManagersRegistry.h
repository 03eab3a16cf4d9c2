#pragma once
// The level flow, shop, ad, sound and settings managers, and the vibration kinds their fields take.

namespace engine {
class ComponentRegistry;
}

void RegisterManagerComponents(engine::ComponentRegistry& registry);
