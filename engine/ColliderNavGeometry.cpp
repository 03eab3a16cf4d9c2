#include "engine/ColliderNavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometryCollectors.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

void RegisterColliderNavGeometry() {
    NavGeometryCollectors::Register(NavGeometryKind::PhysicsColliders, "engine.boxColliders",
                                    [](const GameObject& object, int area, NavGeometry& out) {
                                        for (BoxCollider* box : object.GetComponents<BoxCollider>()) {
                                            if (!box->Enabled() || box->IsTrigger()) continue;
                                            out.AddBox(object.GetTransform().LocalToWorldMatrix(), box->Center(),
                                                       box->Size(), area);
                                        }
                                    });
}

}  // namespace engine
