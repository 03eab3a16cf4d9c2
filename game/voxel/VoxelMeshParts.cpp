/*
 * Counts the quads of a mesh held in parts and copies those parts, in list order, into one mesh
 * whose triangle indices are shifted to suit.
 */
#include "game/voxel/VoxelMeshParts.h"

#include <cstring>

namespace Shardwell {

int VoxelMeshParts::QuadCount() const {
    int n = 0;
    // Every quad owns four vertices, so a part of 8 vertices adds 2.
    for (const auto& part : parts) n += part->vertices.Length() / 4;
    return n;
}

int VoxelMeshParts::RebuiltCount() const {
    int n = 0;
    for (uint8_t r : rebuilt) n += r;
    return n;
}

VoxelMeshData VoxelMeshParts::Join(bool use32BitInt) const {
    VoxelMeshData mesh = VoxelMeshData::Allocate(QuadCount());
    int vertex = 0, index = 0;
    for (const auto& part : parts) {
        const int n = part->vertices.Length(), t = part->triangles.Length();
        // An empty part adds nothing to either offset, and memcpy never gets an empty array's
        // pointer.
        if (n == 0) continue;
        std::memcpy(mesh.vertices.Data() + vertex, part->vertices.Data(), size_t(n) * sizeof(engine::Vector3));
        std::memcpy(mesh.normals.Data() + vertex, part->normals.Data(), size_t(n) * sizeof(engine::Vector3));
        std::memcpy(mesh.colors.Data() + vertex, part->colors.Data(), size_t(n) * sizeof(engine::Color));
        std::memcpy(mesh.uvs.Data() + vertex, part->uvs.Data(), size_t(n) * sizeof(engine::Vector2));
        // After a first part of 8 vertices, the second part's index 3 becomes 11.
        for (int k = 0; k < t; ++k) mesh.triangles[index + k] = part->triangles[k] + uint32_t(vertex);
        vertex += n;
        index += t;
    }
    mesh.Finish(use32BitInt, mesh.vertices.Length() > 0 ? &bounds : nullptr);
    return mesh;
}

}  // namespace Shardwell
