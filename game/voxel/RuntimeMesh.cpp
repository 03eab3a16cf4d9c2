#include "game/voxel/RuntimeMesh.h"

#include <vector>

namespace Shardwell {

namespace {

template <typename T>
std::vector<T> ToVector(const engine::NativeArray<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

}  // namespace

std::shared_ptr<engine::Mesh> RuntimeMesh::ToMesh(const VoxelMeshData& data, const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    // The format goes first: a 16-bit mesh refuses indices past 65535.
    mesh->SetIndexFormat(data.indexFormat == IndexFormat::UInt32 ? engine::IndexFormat::UInt32
                                                                 : engine::IndexFormat::UInt16);
    // The mesher's bounds are the vertices' own: no second pass for them.
    mesh->SetVertices(ToVector(data.vertices), data.bounds);
    mesh->SetIndices(ToVector(data.triangles));
    mesh->SetColors(ToVector(data.colors));
    mesh->SetUVs(ToVector(data.uvs));
    // The mesher's normals are the faces' own, what recomputing them over split vertices would give.
    mesh->SetNormals(ToVector(data.normals));
    return mesh;
}

engine::SharedPhysicsMesh RuntimeMesh::ToPhysicsMesh(const engine::Mesh& mesh, bool findHull,
                                                    const engine::Vector3& hullScale) {
    auto physics = std::make_shared<engine::PhysicsMesh>();
    physics->positions = mesh.Vertices();
    physics->indices = mesh.Triangles();
    if (findHull) physics->FindHull(hullScale);
    return physics;
}

}  // namespace Shardwell
