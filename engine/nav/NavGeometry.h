#pragma once
// World-space triangles handed to the navigation build, each with the area it marks. Triangles face
// up when they wind clockwise seen from above (the engine's front-face convention); only faces
// that point up within the build's slope limit become walkable.

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class NavGeometry {
  public:
    // Triangles in `indices` (three per triangle) over `vertices`, placed by `localToWorld`. A mirroring
    // matrix (negative determinant) flips the winding back so faces keep their side.
    void AddMesh(const Matrix4x4& localToWorld, const std::vector<Vector3>& vertices,
                 const std::vector<int>& indices, int area);
    // A solid box of full size `size` centred on `center`, in the space of `localToWorld`.
    void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, int area);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area);
    void Append(const NavGeometry& other);
    void Clear();

    bool Empty() const { return _areas.empty(); }
    int TriangleCount() const { return static_cast<int>(_areas.size()); }
    const std::vector<float>& Vertices() const { return _vertices; }  // x, y, z per vertex
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<uint8_t>& Areas() const { return _areas; }
    Bounds GetBounds() const;

    // Stable across runs and machines: names a cached build of this geometry.
    uint64_t Hash() const;

  private:
    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<uint8_t> _areas;
};

}  // namespace engine
