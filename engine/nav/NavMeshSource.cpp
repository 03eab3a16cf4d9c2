/*
 * Stores boxes and triangle meshes as given, and passes them on with the object's matrix and area
 * when geometry is collected.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/Transform.h"

namespace engine {

void NavMeshSource::AddBox(const Vector3& center, const Vector3& size) {
    _boxes.push_back({center, size});
}

void NavMeshSource::AddMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    _meshes.push_back({std::move(vertices), std::move(indices)});
}

void NavMeshSource::Clear() {
    _boxes.clear();
    _meshes.clear();
}

void NavMeshSource::CollectGeometry(NavGeometry& out) const {
    // Taken at collection time, so shapes added before the object moved land at its present place.
    Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    for (const Box& b : _boxes) out.AddBox(toWorld, b.center, b.size, area);
    for (const Mesh& m : _meshes) out.AddMesh(toWorld, m.vertices, m.indices, area);
}

}  // namespace engine
