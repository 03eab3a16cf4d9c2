#pragma once
// One point of a collision contact, seen from the receiving collider.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Collider;

struct ContactPoint {
    Vector3 point;            // world space, midway between the two surfaces
    Vector3 normal;           // unit, from the other collider toward this one
    float separation = 0.0f;  // negative while the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace engine
