/*
 * Meshes one slice per index and leaves claiming, sizing and assembly to VoxelRenderJob's static
 * functions, so all indices must finish before PrepareMesh, and that before any AssembleChunk
 * call.
 */
#include "game/voxel/VoxelRenderJobParallel.h"

#include "game/voxel/VoxelRenderJob.h"

#include <vector>

namespace Shardwell {

void VoxelRenderJobParallel::Execute(int index) {
    thread_local std::vector<MeshQuad> scratch;
    int d = 0, s = 0;
    blocks->SliceOf(index, d, s);
    VoxelRenderJob::WriteQuads(quads, quadIndex, runs, index, blocks->MeshSlice(d, s, scratch));
}

void VoxelRenderJobParallel::PrepareMesh() {
    VoxelRenderJob::PrepareMesh(quads, quadIndex, runs, mesh);
}

void VoxelRenderJobParallel::AssembleChunk(int chunk) {
    VoxelRenderJob::AssembleChunk(quads, runs, mesh, chunk, assemblyChunks);
}

}  // namespace Shardwell
