/*
 * Checks that PlatformClock reads a substituted source and returns to real time, which never runs
 * backwards, once that is removed.
 */
#include "engine/platform/PlatformClock.h"

#include <gtest/gtest.h>

namespace {

using engine::PlatformClock;

TEST(PlatformClock, TestSourceReplacesTheClockUntilReset) {
    double fake = 1000.0;
    // Captured by reference, so changing `fake` moves the clock.
    PlatformClock::SetSourceForTests([&] { return fake; });
    EXPECT_EQ(PlatformClock::Seconds(), 1000.0);
    fake = 1000.5;
    EXPECT_EQ(PlatformClock::Seconds(), 1000.5);

    PlatformClock::SetSourceForTests(nullptr);
    double first = PlatformClock::Seconds();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1000.0);  // counts from this process's start, not from the fake
    EXPECT_GE(PlatformClock::Seconds(), first);
}

}  // namespace
