/*
 * Gathers triangles from meshes, boxes and single triangles into three flat arrays in world space:
 * three floats per vertex, three indices per triangle and one area per triangle. Each adding
 * method takes the current vertex count as its base and shifts its indices by it, so separate
 * sources share one index space. The arrays must grow together, because the triangle count is read
 * from the areas and used to index the others.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/core/Log.h"
#include "engine/nav/ByteHash.h"
#include "engine/nav/NavMesh.h"

#include <utility>

namespace engine {

namespace {

// The result always lies in 0..15, so it fits a byte and the baker can later turn it into a flag
// bit.
uint8_t CheckedArea(int area) {
    if (area < 0 || area >= NavMesh::kAreaCount) {
        Log::Warning("Navigation geometry: area {} is outside 0..{}; using Walkable", area,
                     NavMesh::kAreaCount - 1);
        return static_cast<uint8_t>(NavMesh::kWalkableArea);
    }
    return static_cast<uint8_t>(area);
}

}  // namespace

void NavGeometry::AddMesh(const Matrix4x4& localToWorld, const std::vector<Vector3>& vertices,
                          const std::vector<int>& indices, int area) {
    if (indices.size() % 3 != 0) {
        Log::Warning(
            "Navigation geometry: {} indices is not a whole number of triangles; the rest is ignored",
            indices.size());
    }
    // Checked once per mesh, so a bad area logs one warning rather than one per triangle.
    uint8_t a = CheckedArea(area);
    bool mirrored = localToWorld.Determinant() < 0.0f;
    // Must be read before the vertices are appended, or every index would point past its own mesh.
    int base = static_cast<int>(_vertices.size() / 3);
    for (const Vector3& v : vertices) {
        Vector3 w = localToWorld.MultiplyPoint3x4(v);
        _vertices.insert(_vertices.end(), {w.x, w.y, w.z});
    }
    const int count = static_cast<int>(vertices.size());
    // The bound drops an incomplete tail: with 7 indices, triangles start at 0 and 3, and 6 is
    // refused since 6 + 2 is not below 7.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // Tested against this mesh's own count before the base is added; otherwise a bad index
        // could land on another mesh's vertex.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
            Log::Warning("Navigation geometry: triangle {} names a vertex outside 0..{}; skipped", t / 3,
                         count - 1);
            continue;
        }
        // Mirroring reverses the winding, which would make floors face down; swapping two corners
        // restores it.
        if (mirrored) std::swap(i1, i2);
        _indices.insert(_indices.end(), {base + i0, base + i1, base + i2});
        _areas.push_back(a);
    }
}

void NavGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                         int area) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: corner 5 is 1 + 4, so +x, -y, +z.
        corners.push_back(center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    }
    // Corner bits: 1 = +x, 2 = +y, 4 = +z. Each face winds clockwise seen from outside.
    static const std::vector<int> kFaces = {
        2, 6, 3, 3, 6, 7,  // top (+y)
        0, 1, 4, 1, 5, 4,  // bottom (-y)
        1, 3, 5, 3, 7, 5,  // +x
        0, 4, 2, 2, 4, 6,  // -x
        4, 5, 6, 5, 7, 6,  // +z
        0, 2, 1, 1, 2, 3,  // -z
    };
    AddMesh(localToWorld, corners, kFaces, area);
}

// The points are taken as world-space and the winding as given.
void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    int base = static_cast<int>(_vertices.size() / 3);
    for (const Vector3& v : {a, b, c}) _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    _indices.insert(_indices.end(), {base, base + 1, base + 2});
    _areas.push_back(CheckedArea(area));
}

void NavGeometry::Append(const NavGeometry& other) {
    int base = static_cast<int>(_vertices.size() / 3);
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    // Shifted past the vertices already held: with 4 present, index 2 becomes 6.
    for (int i : other._indices) _indices.push_back(base + i);
    _areas.insert(_areas.end(), other._areas.begin(), other._areas.end());
}

void NavGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _areas.clear();
}

Bounds NavGeometry::GetBounds() const {
    Bounds b;
    if (_indices.empty()) return b;
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    // Starting from inverted infinities lets the first vertex set both corners.
    Vector3 hi = -lo;
    // Goes through the indices because AddMesh stores every vertex, even those no accepted
    // triangle uses, and such strays must not widen the bounds.
    for (int i : _indices) {
        Vector3 v{_vertices[i * 3], _vertices[i * 3 + 1], _vertices[i * 3 + 2]};
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    b.SetMinMax(lo, hi);
    return b;
}

uint64_t NavGeometry::Hash() const {
    // Hashing the lengths first keeps the array boundaries part of the key, so the same bytes
    // split differently between arrays give different input.
    uint64_t counts[3] = {_vertices.size(), _indices.size(), _areas.size()};
    uint64_t h = ByteHash::Add(ByteHash::kSeed, counts, sizeof(counts));
    h = ByteHash::Add(h, _vertices.data(), _vertices.size() * sizeof(float));
    h = ByteHash::Add(h, _indices.data(), _indices.size() * sizeof(int));
    return ByteHash::Add(h, _areas.data(), _areas.size());
}

}  // namespace engine
