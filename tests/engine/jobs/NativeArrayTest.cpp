/*
 * Checks that a NativeArray owns its memory: it starts zeroed, a move hands the block over, and a
 * second Dispose changes nothing. One test shares arrays between parallel jobs and lets an atomic
 * counter hand out the slots. The last follows a large freed block by its address to see which
 * later requests get it back. It trims the shared store of kept blocks first, so leftovers from
 * other tests don't count, and again at the end.
 */
#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeMemory.h"

#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::Allocator;
using engine::NativeArray;
using engine::NativeArrayOptions;
using engine::NativeMemory;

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
    // Already has a block of its own when the move assignment replaces it.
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
            // Slots start at 0, so storing i + 1 tells a claimed slot from an unclaimed one. A
            // slot given out twice would lose a value, and the sorted list would no longer be 1 to
            // n.
            claimedBy[counter.FetchAndIncrement(0)] = i + 1;
        }).Complete();
        engine::JobSystem::SetInlineMode(false);
        EXPECT_EQ(counter[0], n);
        std::vector<int> owners(claimedBy.AsSpan().begin(), claimedBy.AsSpan().end());
        std::sort(owners.begin(), owners.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(owners[i], i + 1);
    }
}

TEST(NativeArray, LargeFreedBlocksAreReusedButNeverForZeroedOnes) {
    NativeMemory::Trim();
    // Four times the kept size, so half a block less one element is still above the threshold, and
    // that case tests the size match instead.
    const int large = int(NativeMemory::kKeepFrom / sizeof(float)) * 4;
    const float* first = nullptr;
    {
        NativeArray<float> a(large, Allocator::Persistent, NativeArrayOptions::UninitializedMemory);
        a[0] = 7.0f;
        a[large - 1] = 7.0f;
        // Compared as an address later and never read through, since the block is freed at the end
        // of this scope.
        first = a.Data();
    }
    if (NativeMemory::KeptBlocks() == 0) GTEST_SKIP() << "this build keeps no freed blocks (sanitizer)";
    EXPECT_EQ(NativeMemory::KeptBytes(), size_t(large) * sizeof(float));
    struct Case {
        const char* name;
        int length;
        NativeArrayOptions options;
        bool reuses;
    };
    const Case cases[] = {
        {"zeroed", large, NativeArrayOptions::ClearMemory, false},
        {"below the kept size", 1000, NativeArrayOptions::UninitializedMemory, false},
        {"less than half the block", large / 2 - 1, NativeArrayOptions::UninitializedMemory, false},
        {"a little smaller", large - 100, NativeArrayOptions::UninitializedMemory, true},
        {"larger", large + 1, NativeArrayOptions::UninitializedMemory, false},
    };
    for (const Case& c : cases) {
        NativeArray<float> b(c.length, Allocator::TempJob, c.options);
        EXPECT_EQ(b.Data() == first, c.reuses) << c.name;
        if (c.options == NativeArrayOptions::ClearMemory) {
            // The old block was marked with 7 at both ends, so reuse without clearing would show
            // here.
            EXPECT_TRUE(b[0] == 0.0f && b[c.length - 1] == 0.0f) << c.name;
        }
        std::fill(b.begin(), b.end(), 1.0f);  // writes anywhere in the block are its own
    }
    NativeMemory::Trim();
    EXPECT_EQ(NativeMemory::KeptBlocks(), 0u);
    EXPECT_EQ(NativeMemory::KeptBytes(), 0u);
}
