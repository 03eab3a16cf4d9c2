#pragma once
// Geometry an object lends to navigation builds: boxes and triangle meshes in the object's local
// space, all marking one area. Surfaces above the object gather it when they build.

#include "engine/core/Component.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavGeometry.h"

#include <vector>

namespace engine {

class NavMeshSource : public Component {
  public:
    int area = 0;  // NavMesh::kWalkableArea; NavMesh::kNotWalkableArea makes it an obstacle only

    void AddBox(const Vector3& center, const Vector3& size);
    // Three indices per triangle, clockwise seen from the side that faces up.
    void AddMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    void Clear();
    bool Empty() const { return _boxes.empty() && _meshes.empty(); }

    // Appends this source's triangles in world space.
    void CollectGeometry(NavGeometry& out) const;

  private:
    struct Box {
        Vector3 center, size;
    };
    struct Mesh {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
    };
    std::vector<Box> _boxes;
    std::vector<Mesh> _meshes;
};

}  // namespace engine
