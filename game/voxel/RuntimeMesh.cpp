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
    mesh->SetVertices(ToVector(data.vertices));
    mesh->SetIndices(ToVector(data.triangles));
    mesh->SetColors(ToVector(data.colors));
    mesh->SetUVs(ToVector(data.uvs));
    // The mesher's normals are the faces' own, what recomputing them over split vertices would give.
    mesh->SetNormals(ToVector(data.normals));
    mesh->SetBounds(data.bounds);
    return mesh;
}

std::shared_ptr<engine::Mesh> RuntimeMesh::ToMesh(const VoxelMeshParts& parts, bool use32BitInt,
                                                 const std::string& name) {
    const size_t quads = size_t(parts.QuadCount());
    std::vector<engine::Vector3> vertices, normals;
    std::vector<uint32_t> indices;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    vertices.reserve(4 * quads);
    normals.reserve(4 * quads);
    colors.reserve(4 * quads);
    uvs.reserve(4 * quads);
    indices.reserve(6 * quads);
    for (const auto& part : parts.parts) {
        const uint32_t base = uint32_t(vertices.size());
        vertices.insert(vertices.end(), part->vertices.begin(), part->vertices.end());
        normals.insert(normals.end(), part->normals.begin(), part->normals.end());
        colors.insert(colors.end(), part->colors.begin(), part->colors.end());
        uvs.insert(uvs.end(), part->uvs.begin(), part->uvs.end());
        for (uint32_t index : part->triangles) indices.push_back(base + index);
    }
    auto mesh = std::make_shared<engine::Mesh>(name);
    const bool wide = use32BitInt || vertices.size() > size_t(VoxelMeshData::kMax16BitVertices);
    mesh->SetIndexFormat(wide ? engine::IndexFormat::UInt32 : engine::IndexFormat::UInt16);
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndices(std::move(indices));
    mesh->SetColors(std::move(colors));
    mesh->SetUVs(std::move(uvs));
    mesh->SetNormals(std::move(normals));
    mesh->SetBounds(parts.bounds);
    return mesh;
}

engine::SharedPhysicsMesh RuntimeMesh::ToPhysicsMesh(const engine::Mesh& mesh, bool findHull) {
    auto physics = std::make_shared<engine::PhysicsMesh>();
    physics->positions = mesh.Vertices();
    physics->indices = mesh.Triangles();
    if (findHull) physics->FindHull();
    return physics;
}

}  // namespace Shardwell
