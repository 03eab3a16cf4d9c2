/*
 * Checks that NativeList keeps its contents while it grows, that clearing and disposing differ in
 * what they release, and that a move leaves the source without storage.
 */
#include "engine/jobs/NativeList.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Allocator;
using engine::NativeList;

TEST(NativeList, GrowsKeepingContents) {
    NativeList<int> list(Allocator::Persistent);
    for (int i = 0; i < 10000; ++i) list.Add(i * 3);
    std::vector<int> more{7, 8, 9};
    // The range lands after the 10000 single items, at indices 10000 to 10002.
    list.AddRange(more);
    ASSERT_EQ(list.Length(), 10003);
    EXPECT_GE(list.Capacity(), list.Length());
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(list[i], i * 3);
    EXPECT_EQ(list[10002], 9);
    EXPECT_EQ(list.ToVector().size(), 10003u);
}

TEST(NativeList, ClearKeepsCapacityAndDisposeIsIdempotent) {
    NativeList<double> list(Allocator::TempJob, 4);
    EXPECT_EQ(list.Length(), 0);
    EXPECT_GE(list.Capacity(), 4);
    list.Add(1.0);
    int capacity = list.Capacity();
    list.Clear();
    EXPECT_EQ(list.Length(), 0);
    EXPECT_EQ(list.Capacity(), capacity);
    // Unlike Clear, Dispose gives up the storage, and a second call does nothing.
    list.Dispose();
    list.Dispose();
    EXPECT_FALSE(list.IsCreated());
}

TEST(NativeList, MoveTransfersOwnership) {
    NativeList<int> a(Allocator::Persistent);
    a.Add(42);
    NativeList<int> b = std::move(a);
    EXPECT_FALSE(a.IsCreated());
    ASSERT_EQ(b.Length(), 1);
    EXPECT_EQ(b[0], 42);
}
