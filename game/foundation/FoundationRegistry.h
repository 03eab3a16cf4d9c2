#pragma once
// The game states and the panels that follow them.

namespace engine {
class ComponentRegistry;
}

namespace Vantora {

void RegisterFoundationComponents(engine::ComponentRegistry& registry);

}  // namespace Vantora
