#pragma once
// Mesh job of the Fast variant: one index per slice, X + Y + Z + 3 in all (axis 0's slices first, then 1, 2).
// Quads are claimed, kept in place or copied, and become the mesh as in VoxelRenderJob.

#include "game/voxel/Int3.h"
#include "game/voxel/VoxelRenderJob.h"
#include "game/voxel/MeshInput.h"
#include "game/voxel/MeshQuad.h"
#include "game/voxel/VoxelMeshData.h"

#include "engine/jobs/NativeArray.h"

#include <memory>
#include <vector>

namespace Shardwell {

struct VoxelRenderJobParallel {
    engine::NativeArray<MeshQuad> quads;
    engine::NativeArray<int> quadIndex;
    std::unique_ptr<MeshInput> blocks;
    Int3 chunkSize;
    std::vector<SliceRun> runs;
    VoxelMeshData mesh;
    int assemblyChunks = 1;

    void Execute(int index);
    void PrepareMesh();
    void AssembleChunk(int chunk);
};

}  // namespace Shardwell
