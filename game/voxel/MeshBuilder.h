#pragma once
// Meshes a grid with the Normal variant: a job of three indices, one axis each, on one worker or spread over
// workers. Single use: StartMeshDrawing, poll IsCompleted, GetVoxelObject once, Dispose (the destructor
// disposes too). Main thread only.
//
// Quads the grid's mesh cache holds are read in place. Otherwise the quad array has room for every quad the
// grid can yield: 6 per filled cell bounds any grid (the size argument the callers pass, 3 per cell, is too
// small for thin or checkered grids). It is reserved, not touched, so only the quads really written cost
// memory.

#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"
#include "game/voxel/VoxelRenderJob.h"

#include "engine/jobs/Allocator.h"
#include "engine/jobs/JobHandle.h"

#include <array>
#include <optional>
#include <string>

namespace Shardwell {

class MeshBuilder {
public:
    MeshBuilder() = default;
    ~MeshBuilder();
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;

    VoxelRenderJob greedyJob;
    engine::JobHandle handle;

    // meshIndexes: the callers' size argument (12 N, 6 N, 12 N, 12 N); kept for them, the capacity comes
    // from the grid. parallel: spread the three axes over workers (quad order then follows the workers).
    void StartMeshDrawing(const VoxelData& chunk, const std::array<int, 4>& meshIndexes,
                          engine::Allocator allocator, bool parallel);
    bool IsCompleted() const { return handle.IsCompleted(); }
    // Waits for the job and hands over its mesh. Nothing (after logging "ERROR BUILDING MESH!") when the
    // build failed.
    std::optional<VoxelMeshData> GetVoxelObject(bool use32BitInt);
    void Dispose();

    // Slices the job meshed anew; the others came unchanged from the grid's cache.
    int SlicesMeshed() const { return _slicesMeshed; }

private:
    static constexpr int kSliceBatch = 8;

    std::string _error;
    int _slicesMeshed = 0;
    bool _taken = false;
};

}  // namespace Shardwell
