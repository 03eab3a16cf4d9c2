/*
 * Allocates the mesh buffers, fills them from a list of quads and settles index format and bounds.
 * Finish comes last because it reads the vertices unless the bounds are handed in.
 */
#include "game/voxel/VoxelMeshData.h"

namespace Shardwell {

// Contents start out undefined, so each quad must be written before the mesh is read.
VoxelMeshData VoxelMeshData::Allocate(int quadCount) {
    using engine::Allocator;
    constexpr auto unset = engine::NativeArrayOptions::UninitializedMemory;
    VoxelMeshData mesh;
    mesh.vertices = engine::NativeArray<engine::Vector3>(4 * quadCount, Allocator::Persistent, unset);
    mesh.normals = engine::NativeArray<engine::Vector3>(4 * quadCount, Allocator::Persistent, unset);
    mesh.colors = engine::NativeArray<engine::Color>(4 * quadCount, Allocator::Persistent, unset);
    mesh.uvs = engine::NativeArray<engine::Vector2>(4 * quadCount, Allocator::Persistent, unset);
    mesh.triangles = engine::NativeArray<uint32_t>(6 * quadCount, Allocator::Persistent, unset);
    return mesh;
}

VoxelMeshData VoxelMeshData::FromQuads(std::span<const MeshQuad> quads, bool use32BitInt) {
    VoxelMeshData mesh = Allocate(static_cast<int>(quads.size()));
    for (size_t i = 0; i < quads.size(); ++i) mesh.WriteQuad(quads[i], uint32_t(i));
    mesh.Finish(use32BitInt);
    return mesh;
}

void VoxelMeshData::Finish(bool use32BitInt, const engine::Bounds* known) {
    // 16383 quads make 65532 vertices and fit 16 bits; 16384 make 65536 and need 32. The triangles
    // buffer holds 32-bit values either way.
    indexFormat =
        (use32BitInt || vertices.Length() > kMax16BitVertices) ? IndexFormat::UInt32 : IndexFormat::UInt16;
    // Has to come before vertices[0] is read below; an empty mesh also ignores any bounds passed
    // in.
    if (vertices.Length() == 0) {
        bounds = engine::Bounds();
        return;
    }
    if (known) {
        bounds = *known;
        return;
    }
    // Every quad spans bottom-left to top-right, so those two corners of each quad bound the mesh.
    engine::Vector3 lo = vertices[0], hi = vertices[0];
    for (int i = 0; i + 3 < vertices.Length(); i += 4) {
        lo = engine::Vector3::Min(lo, engine::Vector3::Min(vertices[i], vertices[i + 3]));
        hi = engine::Vector3::Max(hi, engine::Vector3::Max(vertices[i], vertices[i + 3]));
    }
    bounds.SetMinMax(lo, hi);
}

}  // namespace Shardwell
