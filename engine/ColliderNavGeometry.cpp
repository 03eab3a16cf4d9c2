/*
 * Adds a collector to navigation builds that gather physics colliders: for one object it walks the
 * box colliders and passes on, under the build's area number, each that is enabled, solid and not
 * attached to a body.
 */
#include "engine/ColliderNavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometryCollectors.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterColliderNavGeometry() {
    NavGeometryCollectors::Register(NavGeometryKind::PhysicsColliders, "engine.boxColliders",
                                    [](const GameObject& object, int area, NavGeometry& out) {
                                        for (BoxCollider* box : object.GetComponents<BoxCollider>()) {
                                            // What rides on a body moves away: baked in, it would
                                            // leave a hole where it stood for good.
                                            if (!box->Enabled() || box->IsTrigger() || box->AttachedRigidbody())
                                                continue;
                                            // Centre and size go out as the collider holds them,
                                            // with the object's matrix beside them to place the
                                            // box in the world.
                                            out.AddBox(object.GetTransform().LocalToWorldMatrix(), box->Center(),
                                                       box->Size(), area);
                                        }
                                    });
}

}  // namespace engine
