/*
 * Checks triangle data before use and measures its extent, each in a plain pass over the arrays.
 */
#include "engine/physics/PhysicsMesh.h"

#include <fmt/format.h>

namespace engine {

std::string PhysicsMesh::Problem() const {
    if (positions.empty()) return "no positions";
    for (size_t i = 0; i < positions.size(); ++i)
        if (!IsFinite(positions[i])) return fmt::format("position {} is not finite", i);
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    // With 4 positions, index 3 passes and index 4 is reported.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return fmt::format("index {} is {}, past the {} positions", i, indices[i], positions.size());
    return {};
}

void PhysicsMesh::Bounds(Vector3& min, Vector3& max) const {
    if (positions.empty()) {
        min = max = Vector3::zero;
        return;
    }
    // Seeded from a real position, not zero: x values 5 and 8 give 5 to 8, without the origin.
    min = max = positions[0];
    for (const Vector3& p : positions) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
}

}  // namespace engine
