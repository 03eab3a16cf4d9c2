/*
 * Checks when and in what order a callback queue runs what was posted to it. Nothing runs at
 * posting time: callbacks wait for a Drain, whose argument is the current clock reading in
 * seconds, so the tests move time by choosing that number. Delays, cancelling by owner, a clock
 * that jumps back and posting from other threads are each tried on a fresh queue.
 */
#include "sdk/CallbackQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CallbackQueue, PostedCallbacksRunAtTheNextDrainInOrder) {
    sdk::CallbackQueue queue;
    std::vector<int> ran;
    queue.Post(nullptr, [&] { ran.push_back(1); });
    queue.Post(nullptr, [&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    queue.Drain(0.016);
    EXPECT_EQ(ran, (std::vector{1, 2}));
    queue.Drain(0.032);
    EXPECT_EQ(ran.size(), 2u) << "each runs once";
}

TEST(CallbackQueue, WhatACallbackPostsWaitsForALaterDrain) {
    sdk::CallbackQueue queue;
    std::vector<std::string> ran;
    queue.Post(nullptr, [&] {
        ran.push_back("outer");
        queue.Post(nullptr, [&] { ran.push_back("inner"); });
    });
    queue.Drain(1.0);
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    queue.Drain(1.0);  // the same clock reading still counts as a later frame
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST(CallbackQueue, DelaysFollowTheRealTimeClock) {
    struct Case {
        double delay;
        std::vector<double> drains;
        int runsAtDrain;  // index into drains, -1: not yet after the last
    };
    // A queue that was never drained counts delays from 0. With a delay of 0.5 the drain at 0.49
    // is too early and the one at exactly 0.5, index 2, runs it, so the due time is inclusive. A
    // negative delay acts like none.
    for (const Case& c : {Case{0.5, {0.25, 0.49, 0.5, 0.6}, 2}, Case{1.0, {0.5, 0.9}, -1},
                          Case{0.0, {0.0}, 0}, Case{-3.0, {0.0}, 0}}) {
        sdk::CallbackQueue queue;
        int ranAt = -1;
        int drain = 0;
        queue.PostAfter(nullptr, c.delay, [&] { ranAt = drain; });
        for (double t : c.drains) {
            queue.Drain(t);
            // Leaving before the increment keeps drain at the index that ran the callback.
            if (ranAt >= 0) break;
            ++drain;
        }
        EXPECT_EQ(ranAt, c.runsAtDrain) << "delay " << c.delay;
    }
}

// "late" is due at 2.0. After the drain at 1.0, "early" is due at 1.5 and both "now" callbacks at
// 1.0. The drain at 5.0 finds all four due and must sort them by due time, not by posting; the tie
// at 1.0 falls back to posting order.
TEST(CallbackQueue, DueCallbacksRunInDueOrderThenPostingOrder) {
    sdk::CallbackQueue queue;
    std::vector<std::string> ran;
    queue.PostAfter(nullptr, 2.0, [&] { ran.push_back("late"); });
    queue.Drain(1.0);
    queue.PostAfter(nullptr, 0.5, [&] { ran.push_back("early"); });
    queue.Post(nullptr, [&] { ran.push_back("now-a"); });
    queue.Post(nullptr, [&] { ran.push_back("now-b"); });
    queue.Drain(5.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"now-a", "now-b", "early", "late"}));
}

TEST(CallbackQueue, CancelDropsAnOwnersCallbacksAlsoDuringADrain) {
    sdk::CallbackQueue queue;
    int a = 0, b = 0, c = 0;
    // Only the addresses of these variables matter, as owner keys.
    int ownerA = 0, ownerB = 0, ownerC = 0;
    queue.Post(&ownerC, [&] { ++c; });
    queue.Cancel(&ownerC);
    queue.Post(&ownerA, [&] { ++a; });
    queue.PostAfter(&ownerA, 1.0, [&] { ++a; });
    queue.Post(&ownerB, [&] {
        ++b;
        queue.Cancel(&ownerA);
    });
    queue.Post(&ownerA, [&] { ++a; });  // due in the same drain, after ownerB's callback
    queue.Drain(0.1);
    queue.Drain(2.0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 1) << "only what ran before the cancel";
    // Nothing pending means the cancelled delayed callback was removed, not merely kept from
    // running.
    EXPECT_EQ(queue.Pending(), 0);
}

TEST(CallbackQueue, AClockThatGoesBackCarriesPendingDelaysWithIt) {
    sdk::CallbackQueue queue;
    queue.Drain(100.0);
    bool ran = false;
    queue.PostAfter(nullptr, 2.0, [&] { ran = true; });
    // The callback was due at 102 with 2 s to go. The jump back to 0 must keep those 2 s, making
    // it due at 2.0; otherwise it would wait for the new clock to reach 102.
    queue.Drain(0.0);  // a new World starts its clock again
    queue.Drain(1.5);
    EXPECT_FALSE(ran);
    queue.Drain(2.0);
    EXPECT_TRUE(ran);
}

TEST(CallbackQueue, WorkerThreadsMayPost) {
    sdk::CallbackQueue queue;
    // A plain int is enough, because the callbacks run on the draining thread; the workers only
    // post. Joining before the drain guarantees that all 8 × 100 are queued.
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) queue.Post(nullptr, [&] { ++count; });
        });
    for (auto& t : threads) t.join();
    queue.Drain(0.0);
    EXPECT_EQ(count, 800);
}

}  // namespace
