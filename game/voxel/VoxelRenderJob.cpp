/*
 * Turns the slices of a voxel grid into one mesh in three steps: mesh the slices, size the mesh,
 * fill it in chunks. Whether runs is empty picks the path in each step, so it must not change in
 * between. SetChunks has to come before assembly, as it creates the bounds that AssembleChunk
 * widens and Bounds joins. ExecuteSliceCounted chains the steps itself; after Execute or
 * ExecuteSlice, PrepareMesh and AssembleChunk still have to be called.
 */
#include "game/voxel/VoxelRenderJob.h"

#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Shardwell {

void VoxelRenderJob::WriteQuads(int k, int d, int s) {
    if (!runs.empty()) {
        std::span<const PackedQuad> slice = blocks->MeshPackedSlice(d, s);
        // Each slice writes only its own element, so this needs no lock. The start stays 0 until
        // PrepareMesh knows every count.
        runs[size_t(k)] = SliceRun{slice.data(), int(slice.size()), 0, d, s};
        return;
    }
    thread_local std::vector<MeshQuad> scratch;
    std::span<const MeshQuad> slice = blocks->MeshSlice(d, s, scratch);
    if (slice.empty()) return;
    const int count = static_cast<int>(slice.size());
    const int start = quadIndex.FetchAndAdd(0, count);
    // Subtracting avoids overflow in start + count. A claim that does not fit still counts: with
    // 100 slots, start 90 and count 20 leave the counter at 110, which tells PrepareMesh to
    // allocate nothing.
    if (start < 0 || count > quads.Length() - start) return;
    std::memcpy(quads.Data() + start, slice.data(), slice.size_bytes());
}

void VoxelRenderJob::PrepareMesh() {
    if (!runs.empty()) {
        int64_t total = 0;
        for (SliceRun& run : runs) {
            run.start = int(total);
            total += run.count;
        }
        // A quad takes six indices, so above 357913941 quads the index count would not fit an int;
        // the counter's maximum then marks the overflow.
        if (total > std::numeric_limits<int>::max() / 6) {
            quadIndex[0] = std::numeric_limits<int>::max();
            return;
        }
        quadIndex[0] = int(total);
        mesh = VoxelMeshData::Allocate(int(total));
        return;
    }
    const int count = quadIndex[0];
    if (count > quads.Length()) return;
    mesh = VoxelMeshData::Allocate(count);
}

void VoxelRenderJob::SetChunks(int chunks) {
    assemblyChunks = std::max(1, chunks);
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted infinite bounds: the first quad replaces them, and a chunk without quads does not
    // affect the joined result.
    chunkLo.assign(size_t(assemblyChunks), engine::Vector3{inf, inf, inf});
    chunkHi.assign(size_t(assemblyChunks), engine::Vector3{-inf, -inf, -inf});
}

void VoxelRenderJob::AssembleChunk(int chunk) {
    if (!mesh.vertices.IsCreated()) return;
    const int64_t count = mesh.vertices.Length() / 4;
    // Neighbouring chunks share a limit, so no quad is skipped or written twice: 10 quads in 3
    // chunks give [0, 3), [3, 6) and [6, 10).
    const int begin = int(count * chunk / assemblyChunks), end = int(count * (chunk + 1) / assemblyChunks);
    if (begin >= end) return;
    engine::Vector3* vertices = mesh.vertices.Data();
    engine::Vector3* normals = mesh.normals.Data();
    uint32_t* triangles = mesh.triangles.Data();
    engine::Color* colors = mesh.colors.Data();
    engine::Vector2* uvs = mesh.uvs.Data();
    engine::Vector3& lo = chunkLo[size_t(chunk)];
    engine::Vector3& hi = chunkHi[size_t(chunk)];
    if (runs.empty()) {
        for (int q = begin; q < end; ++q) {
            mesh.WriteQuad(quads[q], uint32_t(q));
            lo = engine::Vector3::Min(lo, quads[q].bottomLeft);
            hi = engine::Vector3::Max(hi, quads[q].topRight);
        }
        return;
    }
    const std::span<const engine::Color> palette = blocks->Palette();
    // The first run that reaches past begin.
    auto it = std::upper_bound(runs.begin(), runs.end(), begin,
                               [](int q, const SliceRun& run) { return q < run.start + run.count; });
    for (; it != runs.end() && it->start < end; ++it) {
        const SliceRun& run = *it;
        // A run can straddle chunks: one with start 8 and count 6, in chunk [10, 20), gives from
        // 10 and to 14, beginning at its third quad.
        const int from = std::max(begin, run.start), to = std::min(end, run.start + run.count);
        VoxelMeshData::WritePacked(run.quads + (from - run.start), to - from, run.d, run.s, palette.data(),
                                   uint32_t(from), vertices, normals, triangles, colors, uvs, lo, hi);
    }
}

engine::Bounds VoxelRenderJob::Bounds() const {
    const float inf = std::numeric_limits<float>::infinity();
    engine::Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (size_t c = 0; c < chunkLo.size(); ++c) {
        lo = engine::Vector3::Min(lo, chunkLo[c]);
        hi = engine::Vector3::Max(hi, chunkHi[c]);
    }
    engine::Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void VoxelRenderJob::ExecuteSliceCounted(int k) {
    ExecuteSlice(k);
    // Only the task that takes the count from 1 to 0 goes on, and acquire-release ordering lets it
    // see what the other slices wrote.
    if (slicesLeft.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    PrepareMesh();
    engine::JobSystem::ParallelForHere(assemblyChunks, 1, [this](int chunk) { AssembleChunk(chunk); });
}

void VoxelRenderJob::Execute(int axis) {
    for (int s = -1; s < chunkSize[axis]; ++s) WriteQuads(blocks->SliceIndex(axis, s), axis, s);
}

void VoxelRenderJob::ExecuteSlice(int k) {
    int d = 0, s = 0;
    blocks->SliceOf(k, d, s);
    WriteQuads(k, d, s);
}

}  // namespace Shardwell
