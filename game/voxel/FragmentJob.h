#pragma once
// The nearest-fragment search: index i places fragment i among the n nearest to the hit point found so far.
// Run in increasing index order on one worker; the result is ascending squared distance, the lower index
// first among equals, -1 in places beyond the number of fragments.

#include "engine/core/math/Vector3.h"
#include "engine/jobs/NativeArray.h"

namespace Shardwell {

struct FragmentJob {
    engine::NativeArray<engine::Vector3> positions;  // one per fragment, read only
    engine::NativeArray<int> outputIndex;            // getCount places, nearest first
    engine::Vector3 targetPoint;
    int getCount = 0;

    void Execute(int index);
};

}  // namespace Shardwell
