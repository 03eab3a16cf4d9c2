#pragma once
// The mesher's quad job (Normal and Fast variants; used by Mesher only). Normal: index d meshes every slice
// of axis d. Fast: one index per slice, X + Y + Z + 3 in all (axis 0's slices first, then 1, 2).
//
// Where the input is the grid's mesh cache, a slice's quads stay where the cache keeps them, packed: the job
// records each slice's run, and once every slice is meshed, the task that meshed the last one gives each
// run its first slot in slice order (so the quad order is the same however the work was spread) and sizes
// the mesh. Otherwise each slice claims its slots with one atomic fetch-and-add on the counter and copies
// its quads into the shared fixed array.
//
// The quads then become the mesh on the workers too, in chunks, quad q at vertices 4q; each chunk also
// bounds its quads, so the mesh needs no pass of its own for its bounds.

#include "game/voxel/Int3.h"
#include "game/voxel/MeshInput.h"
#include "game/voxel/MeshQuad.h"
#include "game/voxel/PackedQuad.h"
#include "game/voxel/VoxelMeshData.h"

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector3.h"
#include "engine/jobs/NativeArray.h"

#include <atomic>
#include <span>
#include <vector>

namespace Shardwell {

// The packed quads of one slice in the cache, and the first slot they take.
struct SliceRun {
    const PackedQuad* quads = nullptr;
    int count = 0;
    int start = 0;
    int d = 0, s = 0;
};

struct VoxelRenderJob {
    engine::NativeArray<MeshQuad> quads;  // copies of the quads, when there are no runs
    engine::NativeArray<int> quadIndex;   // one int: slots claimed so far (may pass the capacity: overflow)
    MeshInput* blocks = nullptr;          // the mesher's
    Int3 chunkSize;
    std::vector<SliceRun> runs;  // by slice number (MeshInput::SliceOf); empty when quads are copied
    VoxelMeshData mesh;          // filled by the assembly steps
    int assemblyChunks = 1;
    std::vector<engine::Vector3> chunkLo, chunkHi;  // bounds of each chunk's quads
    std::atomic<int> slicesLeft{0};                 // slices still to mesh; the last one sizes the mesh

    // Normal: every slice of one axis.
    void Execute(int axis);
    // Fast: slice number k (MeshInput::SliceOf).
    void ExecuteSlice(int k);
    // Slice number k as one of many tasks: after the last slice, the same task sizes the mesh and writes
    // it, in assemblyChunks chunks that idle workers join (no stage of its own to wake workers for).
    void ExecuteSliceCounted(int k);
    // Sizes the mesh for the quads written (and gives runs their slots); leaves it unallocated after an
    // overflow.
    void PrepareMesh();
    // Writes quads [count * chunk / chunks, count * (chunk + 1) / chunks) into the mesh.
    void AssembleChunk(int chunk);
    // Sets the chunk count and clears the chunks' bounds.
    void SetChunks(int chunks);
    // The mesh's bounds from the chunks'.
    engine::Bounds Bounds() const;

private:
    void WriteQuads(int k, int d, int s);
};

}  // namespace Shardwell
