#pragma once
// The one list of the game's types that data files may name: each folder registers its own types
// (FoundationRegistry.h, EntitiesRegistry.h, ...), and this calls them all.

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& r);
