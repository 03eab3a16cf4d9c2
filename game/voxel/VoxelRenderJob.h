#pragma once
// Mesh job of the Normal variant: index d meshes every slice of axis d. Quads go into a shared fixed array,
// each slice claiming its slots with one atomic fetch-and-add on the counter.
//
// The quads then become the mesh on the workers too, in two more steps that wait for the first: the mesh
// buffers are sized from the counter, then filled in chunks, quad q at vertices 4q. (Assembling here rather
// than on the main thread leaves the main thread only the hand-over; the mesh is the same.)

#include "game/voxel/Int3.h"
#include "game/voxel/MeshInput.h"
#include "game/voxel/MeshQuad.h"
#include "game/voxel/VoxelMeshData.h"

#include "engine/jobs/NativeArray.h"

#include <memory>
#include <span>

namespace Shardwell {

struct VoxelRenderJob {
    engine::NativeArray<MeshQuad> quads;
    engine::NativeArray<int> quadIndex;  // one int: slots claimed so far (may pass the capacity: overflow)
    std::unique_ptr<MeshInput> blocks;   // read only
    Int3 chunkSize;
    VoxelMeshData mesh;  // filled by the assembly steps
    int assemblyChunks = 1;

    void Execute(int axis);
    void PrepareMesh() { PrepareMesh(quads, quadIndex, mesh); }
    void AssembleChunk(int chunk) { AssembleChunk(quads, mesh, chunk, assemblyChunks); }

    // Claims slice.size() slots and copies the quads in; past the array's end nothing is written, and the
    // counter then exceeds the capacity, which the builder reports as a failed build.
    static void WriteQuads(engine::NativeArray<MeshQuad>& quads, engine::NativeArray<int>& quadIndex,
                           std::span<const MeshQuad> slice);
    // Sizes the mesh for the quads written; leaves it unallocated after an overflow.
    static void PrepareMesh(const engine::NativeArray<MeshQuad>& quads,
                            const engine::NativeArray<int>& quadIndex, VoxelMeshData& mesh);
    // Writes quads [count * chunk / chunks, count * (chunk + 1) / chunks) into the mesh.
    static void AssembleChunk(const engine::NativeArray<MeshQuad>& quads, VoxelMeshData& mesh, int chunk,
                              int chunks);
    // How many assembly chunks suit a quad array of this capacity.
    static int ChunksFor(int capacity);
};

}  // namespace Shardwell
