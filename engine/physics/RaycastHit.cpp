/*
 * Resolves the stored handles on every call; object and transform are reached through the
 * collider, so both are null once its handle reads empty.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* RaycastHit::GetCollider() const {
    return collider.Get();
}

Rigidbody* RaycastHit::GetRigidbody() const {
    return rigidbody.Get();
}

GameObject* RaycastHit::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

}  // namespace engine
