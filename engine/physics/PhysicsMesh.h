#pragma once
// Triangle data for a MeshCollider: positions in the collider's local space and three indices per
// triangle, front faces wound clockwise (the left-handed convention, as the renderer draws them).
// Shared by pointer so a rebuilt mesh can be handed to several colliders; a collider keeps the
// version it was given until SetMesh is called again. The render Mesh fills one of these.

#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PhysicsMesh {
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    // The corners of the positions' convex hull, when found ahead (FindHull, while a level loads): a
    // collider that uses the mesh as a hull builds it from these few points. Empty: from every position.
    std::vector<Vector3> hullCorners;
    // With the corners: the hull's faces, and the faces each corner lies on (corner i's are
    // hullCornerFaces[hullCornerFaceStarts[i] .. hullCornerFaceStarts[i + 1]]), so the collider needs no
    // hull search of its own. Empty: it searches the corners.
    struct HullFace {
        Vector3 normal;  // unit, outward
        float offset = 0.0f;  // normal . p + offset is 0 on the face, negative inside
    };
    std::vector<HullFace> hullFaces = {};
    std::vector<uint32_t> hullCornerFaces = {};
    std::vector<uint32_t> hullCornerFaceStarts = {};

    // Fills the hull's corners and faces from positions (empty when they have no hull), for a collider
    // built at this scale (its transform's lossy scale): the hull it would find itself.
    void FindHull(const Vector3& scale = Vector3::one);
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Empty when the data can build a collider; otherwise what is wrong with it, for the log.
    std::string Problem() const;
    // Index bounds of the positions, zero when empty.
    void Bounds(Vector3& min, Vector3& max) const;
};

using SharedPhysicsMesh = std::shared_ptr<const PhysicsMesh>;

}  // namespace engine
