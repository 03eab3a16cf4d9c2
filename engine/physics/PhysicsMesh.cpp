/*
 * Validates triangle data for colliders and finds its convex hull and bounds. FindHull runs
 * Bullet's hull search on the positions at a given scale, then stores the corners, the face planes
 * and each corner's list of faces in unscaled space. Problem checks those same arrays for finite
 * values and indices in range, and returns an empty string when they hold together. The hull is a
 * snapshot of the positions, so it has to be found again after they change.
 */
#include "engine/physics/PhysicsMesh.h"

#include "engine/core/math/Mathf.h"

#include <LinearMath/btConvexHullComputer.h>
#include <fmt/format.h>

#include <cmath>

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
    // The face data is optional, but if one of the three arrays is filled they must all agree.
    if (hullFaces.empty() && hullCornerFaces.empty() && hullCornerFaceStarts.empty()) return {};
    for (size_t i = 0; i < hullFaces.size(); ++i)
        if (!IsFinite(hullFaces[i].normal) || !std::isfinite(hullFaces[i].offset))
            return fmt::format("hull face {} is not finite", i);
    // The size test comes first because it proves the starts are not empty before front() and
    // back() read them. 8 corners need 9 starts: the extra one marks where the last corner's faces
    // end.
    if (hullCornerFaceStarts.size() != hullCorners.size() + 1 || hullCornerFaceStarts.front() != 0 ||
        hullCornerFaceStarts.back() != hullCornerFaces.size())
        return fmt::format("{} hull corner face starts for {} corners and {} corner faces", hullCornerFaceStarts.size(),
                           hullCorners.size(), hullCornerFaces.size());
    // With the first start at 0 and the last equal to the face count, starts that never fall keep
    // each range inside hullCornerFaces.
    for (size_t i = 0; i + 1 < hullCornerFaceStarts.size(); ++i)
        if (hullCornerFaceStarts[i] > hullCornerFaceStarts[i + 1])
            return fmt::format("hull corner {}'s faces end before they start", i);
    for (size_t i = 0; i < hullCornerFaces.size(); ++i)
        if (hullCornerFaces[i] >= hullFaces.size())
            return fmt::format("hull corner face {} is {}, past the {} faces", i, hullCornerFaces[i], hullFaces.size());
    return {};
}

void PhysicsMesh::FindHull(const Vector3& scale) {
    hullCorners.clear();
    hullFaces.clear();
    hullCornerFaces.clear();
    hullCornerFaceStarts.clear();
    if (positions.empty()) return;
    // Searched at the collider's scale, as the collider would (a hull of scaled points can split a face
    // the unscaled one keeps whole), and kept unscaled.
    const bool scaled = !(scale == Vector3::one);
    // The corners are divided by the scale further down, so a near-zero or non-finite scale leaves
    // the hull empty. Negative scales pass.
    if (scaled && (!IsFinite(scale) || Mathf::Abs(scale.x) < 1e-8f || Mathf::Abs(scale.y) < 1e-8f ||
                   Mathf::Abs(scale.z) < 1e-8f))
        return;
    std::vector<Vector3> points;
    if (scaled) {
        points.reserve(positions.size());
        for (const Vector3& p : positions) points.push_back(Vector3::Scale(p, scale));
    }
    const std::vector<Vector3>& from = scaled ? points : positions;
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "the hull reads the points as packed floats");
    btConvexHullComputer computer;
    computer.compute(&from[0].x, sizeof(Vector3), static_cast<int>(from.size()), 0.0f, 0.0f);
    const int corners = computer.vertices.size();
    if (corners == 0) return;
    hullCorners.reserve(static_cast<size_t>(corners));
    btVector3 centroid(0, 0, 0);
    for (int i = 0; i < corners; ++i) {
        const btVector3& v = computer.vertices[i];
        hullCorners.push_back({static_cast<float>(v.x() / scale.x), static_cast<float>(v.y() / scale.y),
                               static_cast<float>(v.z() / scale.z)});
        centroid += v;
    }
    centroid /= static_cast<btScalar>(corners);
    // Each face's plane from its whole outline (Newell's sum, so corners in a line along it do no harm);
    // a face with no area is left out.
    const int edges = computer.edges.size();
    std::vector<int> faceOfEdge(static_cast<size_t>(edges), -1);
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        btVector3 n(0, 0, 0);
        const btConvexHullComputer::Edge* e = first;
        do {
            const btVector3& a = computer.vertices[e->getSourceVertex()];
            const btVector3& b = computer.vertices[e->getTargetVertex()];
            n += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                           (a.x() - b.x()) * (a.y() + b.y()));
            e = e->getNextEdgeOfFace();
        } while (e != first);
        // The edges of a skipped face keep -1 in faceOfEdge, which the corner walk below passes
        // over.
        if (n.length2() < 1e-24f) continue;
        n.normalize();
        const btVector3& a = computer.vertices[first->getSourceVertex()];
        // The centroid lies inside the hull, so a normal that points towards it is flipped to face
        // outward.
        if (n.dot(centroid - a) > 0) n = -n;
        // n.q + d = 0 for the scaled points q = s p is (n s).p + d = 0 unscaled.
        btVector3 m(n.x() * scale.x, n.y() * scale.y, n.z() * scale.z);
        const btScalar length = m.length();
        const int index = static_cast<int>(hullFaces.size());
        hullFaces.push_back({{static_cast<float>(m.x() / length), static_cast<float>(m.y() / length),
                              static_cast<float>(m.z() / length)},
                             static_cast<float>(-n.dot(a) / length)});
        e = first;
        do {
            faceOfEdge[static_cast<size_t>(e - &computer.edges[0])] = index;
            e = e->getNextEdgeOfFace();
        } while (e != first);
    }
    std::vector<int> edgeOfCorner(static_cast<size_t>(corners), -1);
    // Any edge leaving the corner will do as a start, since the walk below goes round all of them;
    // later edges overwrite earlier ones.
    for (int e = 0; e < edges; ++e) edgeOfCorner[static_cast<size_t>(computer.edges[e].getSourceVertex())] = e;
    hullCornerFaceStarts.reserve(static_cast<size_t>(corners) + 1);
    hullCornerFaceStarts.push_back(0);
    for (int v = 0; v < corners; ++v) {
        if (edgeOfCorner[static_cast<size_t>(v)] >= 0) {
            const btConvexHullComputer::Edge* first = &computer.edges[edgeOfCorner[static_cast<size_t>(v)]];
            const btConvexHullComputer::Edge* e = first;
            do {
                const int f = faceOfEdge[static_cast<size_t>(e - &computer.edges[0])];
                if (f >= 0) hullCornerFaces.push_back(static_cast<uint32_t>(f));
                e = e->getNextEdgeOfVertex();
            } while (e != first);
        }
        // Pushed even for a corner without edges, so the starts stay one longer than the corners,
        // as Problem requires.
        hullCornerFaceStarts.push_back(static_cast<uint32_t>(hullCornerFaces.size()));
    }
}

void PhysicsMesh::Bounds(Vector3& min, Vector3& max) const {
    if (positions.empty()) {
        min = max = Vector3::zero;
        return;
    }
    // Starting from a real position rather than zero keeps the origin out of the box when the
    // points lie away from it.
    min = max = positions[0];
    for (const Vector3& p : positions) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
}

}  // namespace engine
