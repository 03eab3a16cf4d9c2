#include "game/voxel/VoxelRenderJob.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Shardwell {

void VoxelRenderJob::WriteQuads(engine::NativeArray<MeshQuad>& quads, engine::NativeArray<int>& quadIndex,
                                std::vector<SliceRun>& runs, int k, std::span<const MeshQuad> slice) {
    if (slice.empty()) return;
    int count = static_cast<int>(slice.size());
    int start = quadIndex.FetchAndAdd(0, count);
    if (!runs.empty()) {
        runs[size_t(k)] = SliceRun{slice.data(), count, start};
        return;
    }
    if (start < 0 || count > quads.Length() - start) return;
    std::memcpy(quads.Data() + start, slice.data(), slice.size_bytes());
}

void VoxelRenderJob::PrepareMesh(const engine::NativeArray<MeshQuad>& quads,
                                 const engine::NativeArray<int>& quadIndex, const std::vector<SliceRun>& runs,
                                 VoxelMeshData& mesh) {
    int count = quadIndex[0];
    if (runs.empty() && count > quads.Length()) return;
    mesh = VoxelMeshData::Allocate(count);
}

void VoxelRenderJob::AssembleChunk(const engine::NativeArray<MeshQuad>& quads,
                                   const std::vector<SliceRun>& runs, VoxelMeshData& mesh, int chunk,
                                   int chunks) {
    if (!mesh.vertices.IsCreated()) return;
    const int64_t count = mesh.vertices.Length() / 4;
    const int begin = int(count * chunk / chunks), end = int(count * (chunk + 1) / chunks);
    if (runs.empty()) {
        for (int q = begin; q < end; ++q) mesh.WriteQuad(quads[q], uint32_t(q));
        return;
    }
    for (const SliceRun& run : runs) {
        const int from = std::max(begin, run.start), to = std::min(end, run.start + run.count);
        for (int q = from; q < to; ++q) mesh.WriteQuad(run.quads[q - run.start], uint32_t(q));
    }
}

int VoxelRenderJob::ChunksFor(int quads) {
    return std::clamp(quads / 4096, 1, 16);
}

void VoxelRenderJob::Execute(int axis) {
    thread_local std::vector<MeshQuad> scratch;
    for (int s = -1; s < chunkSize[axis]; ++s)
        WriteQuads(quads, quadIndex, runs, blocks->SliceIndex(axis, s), blocks->MeshSlice(axis, s, scratch));
}

void VoxelRenderJob::ExecuteSlice(int k) {
    thread_local std::vector<MeshQuad> scratch;
    int d = 0, s = 0;
    blocks->SliceOf(k, d, s);
    WriteQuads(quads, quadIndex, runs, k, blocks->MeshSlice(d, s, scratch));
}

void VoxelRenderJob::MeshSliceOnly(int k) {
    int d = 0, s = 0;
    blocks->SliceOf(k, d, s);
    thread_local std::vector<MeshQuad> scratch;
    blocks->MeshSlice(d, s, scratch);
}

}  // namespace Shardwell
