#pragma once
// Meshes a grid with the Safe variant: a single job on one worker appending to growable lists, so no
// capacity can run out. The first build of every voxel object uses it. Same calling order as MeshBuilder.

#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"
#include "game/voxel/VoxelRenderJobSafe.h"

#include "engine/jobs/Allocator.h"
#include "engine/jobs/JobHandle.h"

#include <optional>
#include <string>

namespace Shardwell {

class MeshBuilderSafe {
public:
    MeshBuilderSafe() = default;
    ~MeshBuilderSafe();
    MeshBuilderSafe(const MeshBuilderSafe&) = delete;
    MeshBuilderSafe& operator=(const MeshBuilderSafe&) = delete;

    VoxelRenderJobSafe greedyJob;
    engine::JobHandle handle;

    void StartMeshDrawing(const VoxelData& chunk, engine::Allocator allocator);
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
