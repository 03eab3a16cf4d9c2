#pragma once
// The answer of a navigation-mesh query: where on the mesh, how far, and in which area.

#include "engine/core/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;
    Vector3 normal = Vector3::up;
    float distance = Mathf::Infinity;
    int mask = 0;  // 1 << the area of the polygon found
    bool hit = false;
};

}  // namespace engine
