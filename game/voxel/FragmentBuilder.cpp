/*
 * Takes its own copy of the positions, then starts one sequential job that inserts the fragment
 * indices one by one into a short sorted list of places. GetFragments waits for that job, copies
 * the places out and frees both arrays.
 */
#include "game/voxel/FragmentBuilder.h"

#include "engine/jobs/JobSystem.h"

#include <algorithm>

namespace Shardwell {

FragmentBuilder::FragmentBuilder(std::span<const engine::Vector3> fragmentPositions, int count,
                                 const engine::Vector3& hitPoint, engine::Allocator allocator) {
    fragmentJob.getCount = std::max(0, count);
    fragmentJob.targetPoint = hitPoint;
    fragmentJob.outputIndex = engine::NativeArray<int>(fragmentJob.getCount, allocator);
    // FragmentJob::Execute takes -1 as a free place, so any other start value would be read as a
    // fragment index.
    std::fill(fragmentJob.outputIndex.AsSpan().begin(), fragmentJob.outputIndex.AsSpan().end(), -1);
    fragmentJob.positions = engine::NativeArray<engine::Vector3>(fragmentPositions, allocator);
    // The job keeps the address of this member, so the builder must stay alive until handle
    // completes.
    FragmentJob* job = &fragmentJob;
    handle = engine::JobSystem::ScheduleSequential(fragmentJob.positions.Length(),
                                                   [job](int index) { job->Execute(index); });
}

FragmentBuilder::~FragmentBuilder() {
    Dispose();
}

std::vector<int> FragmentBuilder::GetFragments() {
    handle.Complete();
    std::vector<int> out(size_t(fragmentJob.getCount), -1);
    if (fragmentJob.outputIndex.IsCreated()) {
        std::span<const int> result = fragmentJob.outputIndex.AsSpan();
        std::copy(result.begin(), result.end(), out.begin());
    }
    Dispose();
    return out;
}

void FragmentBuilder::Dispose() {
    // Wait first: a running job still uses both arrays.
    handle.Complete();
    fragmentJob.positions.Dispose();
    fragmentJob.outputIndex.Dispose();
}

}  // namespace Shardwell
