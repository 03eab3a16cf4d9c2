#pragma once
// What a behaviour is told about a collision: the other side, how fast they met and where.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the body the other collider is attached to, if any
    // Velocity of the other side minus this side at the first contact point, taken before the step
    // that made the contact, so an impact reports its speed rather than the speed after the bounce.
    Vector3 relativeVelocity;
    // Total impulse the solver applied along the contact normals in that step (newton seconds).
    Vector3 impulse;
    // Deepest point first; empty only for an exit.
    std::vector<ContactPoint> contacts;

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    // The other collider's own object.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace engine
