#include "game/voxel/VoxelRenderJob.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Shardwell {

void VoxelRenderJob::WriteQuads(engine::NativeArray<MeshQuad>& quads, engine::NativeArray<int>& quadIndex,
                                std::span<const MeshQuad> slice) {
    if (slice.empty()) return;
    int count = static_cast<int>(slice.size());
    int start = quadIndex.FetchAndAdd(0, count);
    if (start < 0 || count > quads.Length() - start) return;
    std::memcpy(quads.Data() + start, slice.data(), slice.size_bytes());
}

void VoxelRenderJob::PrepareMesh(const engine::NativeArray<MeshQuad>& quads,
                                 const engine::NativeArray<int>& quadIndex, VoxelMeshData& mesh) {
    int count = quadIndex[0];
    if (count > quads.Length()) return;
    mesh = VoxelMeshData::Allocate(count);
}

void VoxelRenderJob::AssembleChunk(const engine::NativeArray<MeshQuad>& quads, VoxelMeshData& mesh, int chunk,
                                   int chunks) {
    if (!mesh.vertices.IsCreated()) return;
    const int64_t count = mesh.vertices.Length() / 4;
    const int begin = int(count * chunk / chunks), end = int(count * (chunk + 1) / chunks);
    for (int q = begin; q < end; ++q) mesh.WriteQuad(quads[q], uint32_t(q));
}

int VoxelRenderJob::ChunksFor(int capacity) {
    return std::clamp(capacity / 4096, 1, 16);
}

void VoxelRenderJob::Execute(int axis) {
    thread_local std::vector<MeshQuad> scratch;
    for (int s = -1; s < chunkSize[axis]; ++s)
        WriteQuads(quads, quadIndex, blocks->MeshSlice(axis, s, scratch));
}

}  // namespace Shardwell
