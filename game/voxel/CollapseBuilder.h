#pragma once
// Runs one collapse flood fill on a worker over a copy of the grid's activity taken here. GetResult waits
// and copies the groups out; Dispose waits and releases the buffers (idempotent; the destructor disposes).

#include "game/voxel/CollapseJob.h"

#include "engine/core/math/Vector3.h"
#include "engine/jobs/JobHandle.h"

#include <span>
#include <vector>

namespace Shardwell {

class CollapseBuilder {
public:
    // v: one int per cell (1 active); size: X, Y, Z (truncated to whole cells).
    CollapseBuilder(std::span<const int> v, const engine::Vector3& size);
    // The same over a grid: its activity is read on the worker from a snapshot of its id pages, which later
    // writes to the grid leave as they were.
    CollapseBuilder(const VoxelBlocks& blocks, const engine::Vector3& size);
    ~CollapseBuilder();
    CollapseBuilder(const CollapseBuilder&) = delete;
    CollapseBuilder& operator=(const CollapseBuilder&) = delete;

    CollapseJob collapseJob;
    engine::JobHandle handle;

    bool IsCompleted() const { return handle.IsCompleted(); }
    std::vector<int> GetResult();
    void Dispose();
};

}  // namespace Shardwell
