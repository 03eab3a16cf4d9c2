#include "engine/jobs/NativeArray.h"

#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::Allocator;
using engine::NativeArray;

TEST(NativeArray, StartsZeroedAndDisposesOnce) {
    NativeArray<int> a(1000, Allocator::TempJob);
    ASSERT_TRUE(a.IsCreated());
    EXPECT_EQ(a.Length(), 1000);
    EXPECT_EQ(a.GetAllocator(), Allocator::TempJob);
    EXPECT_TRUE(std::all_of(a.AsSpan().begin(), a.AsSpan().end(), [](int v) { return v == 0; }));
    a.Dispose();
    a.Dispose();
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(a.Length(), 0);
}

TEST(NativeArray, MoveTransfersOwnership) {
    std::vector<float> source{1.5f, 2.5f, 3.5f};
    NativeArray<float> a(std::span<const float>(source), Allocator::Persistent);
    NativeArray<float> b = std::move(a);
    EXPECT_FALSE(a.IsCreated());
    ASSERT_EQ(b.Length(), 3);
    EXPECT_EQ(b[2], 3.5f);
    NativeArray<float> c(2, Allocator::Persistent);
    c = std::move(b);
    EXPECT_EQ(c[0], 1.5f);
}

TEST(NativeArray, ZeroLengthIsCreatedButEmpty) {
    NativeArray<int> a(0, Allocator::Persistent);
    EXPECT_TRUE(a.IsCreated());
    EXPECT_TRUE(a.AsSpan().empty());
}

TEST(NativeArray, FetchAndIncrementHandsOutEverySlotOnceAcrossWorkers) {
    for (bool inlineMode : {false, true}) {
        engine::JobSystem::SetInlineMode(inlineMode);
        const int n = 20000;
        NativeArray<int> counter(1, Allocator::TempJob);
        NativeArray<int> claimedBy(n, Allocator::TempJob);
        engine::JobSystem::ScheduleParallelFor(n, 16, [&](int i) {
            claimedBy[counter.FetchAndIncrement(0)] = i + 1;
        }).Complete();
        engine::JobSystem::SetInlineMode(false);
        EXPECT_EQ(counter[0], n);
        std::vector<int> owners(claimedBy.AsSpan().begin(), claimedBy.AsSpan().end());
        std::sort(owners.begin(), owners.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(owners[i], i + 1);
    }
}
