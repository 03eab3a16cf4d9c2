/*
 * Reads the other side of a collision through its stored refs at the moment of the call; object
 * and transform both come from the collider, and are nullptr when its ref yields none.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* Collision::GetCollider() const {
    return collider.Get();
}

Rigidbody* Collision::GetRigidbody() const {
    return rigidbody.Get();
}

GameObject* Collision::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

}  // namespace engine
