#pragma once
// The heads-up display, menu widgets and the joystick, and the actions a level-flow button runs.

namespace engine {
class ComponentRegistry;
}

void RegisterUIComponents(engine::ComponentRegistry& registry);
