#pragma once
// One result of a ray, sweep or overlap query. Held as handles, so a hit buffer kept across frames
// reads empty for colliders destroyed since.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point;   // world space; zero for a sweep's initial overlap
    Vector3 normal;  // surface normal at point; against the sweep direction for an initial overlap
    float distance = 0.0f;
    int layer = 0;  // of the collider's object when hit
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider is attached to, if any

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    // The collider's own object (not its body's), where game code looks for components.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

}  // namespace engine
