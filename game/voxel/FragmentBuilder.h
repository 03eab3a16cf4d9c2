#pragma once
// Runs one nearest-fragment search as a job. The positions are a snapshot taken here, on the main thread;
// GetFragments waits and returns the result. Dispose is idempotent; the destructor disposes.

#include "game/voxel/FragmentJob.h"

#include "engine/core/math/Vector3.h"
#include "engine/jobs/Allocator.h"
#include "engine/jobs/JobHandle.h"

#include <span>
#include <vector>

namespace Shardwell {

class FragmentBuilder {
public:
    // fragmentPositions: the current scene position of every fragment body, in set order.
    FragmentBuilder(std::span<const engine::Vector3> fragmentPositions, int count,
                    const engine::Vector3& hitPoint,
                    engine::Allocator allocator = engine::Allocator::Persistent);
    ~FragmentBuilder();
    FragmentBuilder(const FragmentBuilder&) = delete;
    FragmentBuilder& operator=(const FragmentBuilder&) = delete;

    FragmentJob fragmentJob;
    engine::JobHandle handle;

    bool IsCompleted() const { return handle.IsCompleted(); }
    // count indices of fragments, nearest first, -1 for places beyond the fragment count. Releases the
    // buffers.
    std::vector<int> GetFragments();
    void Dispose();
};

}  // namespace Shardwell
