#pragma once
// Meshes a grid with the Fast variant: one job index per slice (X + Y + Z + 3), batches of 64 spread over the
// workers, or all in order on one worker. Same calling order, capacity and failure rules as MeshBuilder.

#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"
#include "game/voxel/VoxelRenderJobParallel.h"

#include "engine/jobs/Allocator.h"
#include "engine/jobs/JobHandle.h"

#include <array>
#include <optional>
#include <string>

namespace Shardwell {

class MeshBuilderParallel {
public:
    static constexpr int kBatchSize = 64;

    MeshBuilderParallel() = default;
    ~MeshBuilderParallel();
    MeshBuilderParallel(const MeshBuilderParallel&) = delete;
    MeshBuilderParallel& operator=(const MeshBuilderParallel&) = delete;

    VoxelRenderJobParallel greedyJob;
    engine::JobHandle handle;

    void StartMeshDrawing(const VoxelData& chunk, const std::array<int, 4>& meshIndexes,
                          engine::Allocator allocator, bool parallel);
    bool IsCompleted() const { return handle.IsCompleted(); }
    std::optional<VoxelMeshData> GetVoxelObject(bool use32BitInt);
    void Dispose();

    int SlicesMeshed() const { return _slicesMeshed; }

private:
    std::string _error;
    int _slicesMeshed = 0;
    bool _taken = false;
};

}  // namespace Shardwell
