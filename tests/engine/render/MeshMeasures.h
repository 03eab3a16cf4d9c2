#pragma once
// Geometry checks shared by the mesh tests.

#include "engine/render/Mesh.h"

namespace test {

// The enclosed volume by the divergence theorem; positive when every face points outward.
inline float SignedVolume(const engine::Mesh& m) {
    float sum = 0.0f;
    const auto& v = m.Vertices();
    const auto& t = m.Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        sum += engine::Vector3::Dot(v[t[i]], engine::Vector3::Cross(v[t[i + 1]], v[t[i + 2]]));
    return sum / 6.0f;
}

}  // namespace test
