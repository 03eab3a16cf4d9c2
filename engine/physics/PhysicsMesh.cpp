#include "engine/physics/PhysicsMesh.h"

#include <LinearMath/btConvexHullComputer.h>
#include <fmt/format.h>

namespace engine {

std::string PhysicsMesh::Problem() const {
    if (positions.empty()) return "no positions";
    for (size_t i = 0; i < positions.size(); ++i)
        if (!IsFinite(positions[i])) return fmt::format("position {} is not finite", i);
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return fmt::format("index {} is {}, past the {} positions", i, indices[i], positions.size());
    for (size_t i = 0; i < hullCorners.size(); ++i)
        if (!IsFinite(hullCorners[i])) return fmt::format("hull corner {} is not finite", i);
    return {};
}

void PhysicsMesh::FindHull() {
    hullCorners.clear();
    if (positions.empty()) return;
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "the hull reads the points as packed floats");
    btConvexHullComputer computer;
    computer.compute(&positions[0].x, sizeof(Vector3), static_cast<int>(positions.size()), 0.0f, 0.0f);
    hullCorners.reserve(static_cast<size_t>(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        hullCorners.push_back({static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())});
    }
}

void PhysicsMesh::Bounds(Vector3& min, Vector3& max) const {
    if (positions.empty()) {
        min = max = Vector3::zero;
        return;
    }
    min = max = positions[0];
    for (const Vector3& p : positions) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
}

}  // namespace engine
