#include "engine/data/EngineRegistry.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

// One line per engine component type, in its module's section (physics, animation, render, UI, audio).
// Transform is not listed: every object has one, written as the entry's "transform".
void RegisterEngineComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace engine
