/*
 * Schedules one CollapseJob, fed by a flat array or by a grid's id pages, and copies its output
 * out on request. The scheduled lambda holds a raw pointer to the collapseJob member, so the
 * builder must stay alive until the handle completes.
 */
#include "game/voxel/CollapseBuilder.h"

#include "engine/jobs/JobSystem.h"

#include <algorithm>

namespace Shardwell {

CollapseBuilder::CollapseBuilder(std::span<const int> v, const engine::Vector3& size) {
    // Counted here because Execute counts active cells itself only when it is given pages.
    collapseJob.left = static_cast<int>(std::count(v.begin(), v.end(), 1));
    collapseJob.voxels = engine::NativeArray<int>(v, engine::Allocator::Persistent);
    collapseJob.sortedVoxels = engine::NativeList<int>(engine::Allocator::Persistent);
    collapseJob.size = Int3{static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.z)};
    CollapseJob* job = &collapseJob;
    handle = engine::JobSystem::Schedule([job] { job->Execute(); });
}

CollapseBuilder::CollapseBuilder(const VoxelBlocks& blocks, const engine::Vector3& size) {
    // With pages set, Execute fills voxels and left on the worker.
    collapseJob.pages = blocks.IdSnapshot();
    collapseJob.cellCount = blocks.Count();
    collapseJob.sortedVoxels = engine::NativeList<int>(engine::Allocator::Persistent);
    collapseJob.size = Int3{static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.z)};
    CollapseJob* job = &collapseJob;
    handle = engine::JobSystem::Schedule([job] { job->Execute(); });
}

CollapseBuilder::~CollapseBuilder() { Dispose(); }

std::vector<int> CollapseBuilder::GetResult() {
    handle.Complete();
    // After Dispose there is no list to read, so the result is empty.
    if (!collapseJob.sortedVoxels.IsCreated()) return {};
    std::span<const int> out = collapseJob.sortedVoxels.AsSpan();
    return std::vector<int>(out.begin(), out.end());
}

void CollapseBuilder::Dispose() {
    // The wait comes first because the worker may still be using these buffers.
    handle.Complete();
    collapseJob.voxels.Dispose();
    collapseJob.sortedVoxels.Dispose();
    collapseJob.pages.clear();
}

}  // namespace Shardwell
