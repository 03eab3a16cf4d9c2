#include "engine/EngineRegistry.h"

#include "engine/ColliderNavGeometry.h"
#include "engine/anim/AnimRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/nav/NavRegistry.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/render/RenderRegistry.h"
#include "engine/rig/RigRegistry.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

// One call per engine module that has components data files may name; each module keeps its own list.
// Transform is not listed: every object has one, written as the entry's "transform".
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterAnimComponents(registry);
    RegisterRigComponents(registry);
    RegisterNavComponents(registry);
    RegisterColliderNavGeometry();
}

}  // namespace engine
