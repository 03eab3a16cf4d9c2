#pragma once
// The mesher's quad job (Normal and Fast variants; used by Mesher only). Normal: index d meshes every slice
// of axis d. Fast: one index per slice, X + Y + Z + 3 in all (axis 0's slices first, then 1, 2). Each
// slice claims its quads' slots with one atomic fetch-and-add on the counter.
//
// Where the input is the grid's mesh cache, a slice's quads stay where the cache keeps them: the job records
// each slice's first slot (runs) and the mesh is written straight from there. Otherwise they are copied into
// the shared fixed array. Normal spread over workers meshes the slices first, all at once, and the three
// axis indices then claim their slots.
//
// The quads then become the mesh on the workers too, in two more steps that wait for the first: the mesh
// buffers are sized from the counter, then filled in chunks, quad q at vertices 4q. (Assembling here rather
// than on the main thread leaves the main thread only the hand-over; the mesh is the same.)

#include "game/voxel/Int3.h"
#include "game/voxel/MeshInput.h"
#include "game/voxel/MeshQuad.h"
#include "game/voxel/VoxelMeshData.h"

#include "engine/jobs/NativeArray.h"

#include <span>
#include <vector>

namespace Shardwell {

// The quads of one slice in the cache, and the first slot they claimed.
struct SliceRun {
    const MeshQuad* quads = nullptr;
    int count = 0;
    int start = 0;
};

struct VoxelRenderJob {
    engine::NativeArray<MeshQuad> quads;  // copies of the quads, when there are no runs
    engine::NativeArray<int> quadIndex;   // one int: slots claimed so far (may pass the capacity: overflow)
    MeshInput* blocks = nullptr;          // the mesher's
    Int3 chunkSize;
    std::vector<SliceRun> runs;  // by slice number (MeshInput::SliceOf); empty when quads are copied
    VoxelMeshData mesh;          // filled by the assembly steps
    int assemblyChunks = 1;

    // Normal: every slice of one axis.
    void Execute(int axis);
    // Fast: slice number k (MeshInput::SliceOf).
    void ExecuteSlice(int k);
    // Meshes slice number k into the cache only (the spread Normal job's first step).
    void MeshSliceOnly(int k);
    void PrepareMesh() { PrepareMesh(quads, quadIndex, runs, mesh); }
    void AssembleChunk(int chunk) { AssembleChunk(quads, runs, mesh, chunk, assemblyChunks); }

    // Slice number k's quads: claims their slots and records the run, or copies them into the array when
    // there are no runs. Past the array's end nothing is written, and the counter then exceeds the capacity,
    // which the mesher reports as a failed build.
    static void WriteQuads(engine::NativeArray<MeshQuad>& quads, engine::NativeArray<int>& quadIndex,
                           std::vector<SliceRun>& runs, int k, std::span<const MeshQuad> slice);
    // Sizes the mesh for the quads written; leaves it unallocated after an overflow.
    static void PrepareMesh(const engine::NativeArray<MeshQuad>& quads,
                            const engine::NativeArray<int>& quadIndex, const std::vector<SliceRun>& runs,
                            VoxelMeshData& mesh);
    // Writes quads [count * chunk / chunks, count * (chunk + 1) / chunks) into the mesh.
    static void AssembleChunk(const engine::NativeArray<MeshQuad>& quads, const std::vector<SliceRun>& runs,
                              VoxelMeshData& mesh, int chunk, int chunks);
    // How many assembly chunks suit about this many quads.
    static int ChunksFor(int quads);
};

}  // namespace Shardwell
