#pragma once
// The sphere fragments are carved with. Points on the surface count as inside.

#include "engine/core/math/Vector3.h"

namespace Shardwell {

struct SimpleSphere {
    engine::Vector3 centerPoint;
    float radius = 0.0f;

    SimpleSphere() = default;
    SimpleSphere(const engine::Vector3& center, float r) : centerPoint(center), radius(r) {}

    bool IsInsideSphere(const engine::Vector3& point) const {
        return (point - centerPoint).SqrMagnitude() <= radius * radius;
    }
};

}  // namespace Shardwell
