#pragma once
// The one list of the game's types that data files may name.

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& r);
