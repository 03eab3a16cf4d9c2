/*
 * Checks which indices a job runs, on which thread and in what order, how handles report
 * completion and failure, and how jobs wait for one another. Several tests run twice, once with
 * worker threads and once inline, where a job finishes inside the call that schedules it. Jobs
 * write to the test's locals by reference, so with workers a handle must be completed before the
 * results are read or the test returns. A test that holds jobs at a Gate needs workers and must
 * open the gate before it completes them.
 */
#include "engine/jobs/JobSystem.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using engine::JobHandle;
using engine::JobSystem;

namespace {

// Holds jobs back until the test lets them go, so "not yet completed" is observable without timing.
struct Gate {
    std::atomic<bool> open{false};
    void Wait() { open.wait(false); }
    void Open() {
        open = true;
        // Comes after the store: a waiter woken earlier would find `open` still false and sleep
        // again.
        open.notify_all();
    }
};

// The mode is shared by the whole process, so the old value is saved before the change and put
// back on leaving the scope, a failed ASSERT's early return included.
struct InlineMode {
    explicit InlineMode(bool on) : previous(JobSystem::InlineMode()) { JobSystem::SetInlineMode(on); }
    ~InlineMode() { JobSystem::SetInlineMode(previous); }
    bool previous;
};

}  // namespace

TEST(JobSystem, ParallelForRunsEveryIndexOnceInWholeBatches) {
    struct Case {
        int count;
        int batch;
    };
    for (bool inlineMode : {false, true}) {
        InlineMode mode(inlineMode);
        // These cover no work, batches of one, a short last batch (100 in 64s leaves 36, 1000 in
        // 7s leaves 6) and an exact fit.
        for (auto c : {Case{0, 1}, Case{1, 1}, Case{3, 1}, Case{100, 64}, Case{1000, 7}, Case{4096, 64}}) {
            std::vector<std::atomic<int>> hits(c.count);
            std::vector<std::thread::id> thread(c.count);
            std::vector<int> order(c.count);
            std::atomic<int> clock{0};
            JobHandle h = JobSystem::ScheduleParallelFor(c.count, c.batch, [&](int i) {
                hits[i]++;
                thread[i] = std::this_thread::get_id();
                order[i] = clock++;
            });
            h.Complete();
            ASSERT_TRUE(h.IsCompleted());
            for (int i = 0; i < c.count; ++i) {
                ASSERT_EQ(hits[i], 1) << "count " << c.count << " index " << i;
                // Within one batch: same worker, increasing order.
                if (i % c.batch != 0) {
                    EXPECT_EQ(thread[i], thread[i - 1]) << "count " << c.count << " index " << i;
                    EXPECT_GT(order[i], order[i - 1]);
                }
            }
        }
    }
}

TEST(JobSystem, SequentialJobRunsInOrderOnOneWorker) {
    for (bool inlineMode : {false, true}) {
        InlineMode mode(inlineMode);
        std::vector<int> seen;
        std::vector<std::thread::id> threads;
        JobHandle h = JobSystem::ScheduleSequential(500, [&](int i) {
            // Needs no lock because the 500 calls run one after another on one thread.
            seen.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
        h.Complete();
        ASSERT_EQ(seen.size(), 500u);
        for (int i = 0; i < 500; ++i) EXPECT_EQ(seen[i], i);
        EXPECT_EQ(std::count(threads.begin(), threads.end(), threads[0]), 500);
        // With workers the job must not run on the thread that waits for it; inline it must.
        EXPECT_EQ(threads[0] == std::this_thread::get_id(), inlineMode);
    }
}

TEST(JobSystem, IsCompletedNeverWaitsAndCompleteDoes) {
    InlineMode mode(false);
    Gate gate;
    std::atomic<int> ran{0};
    JobHandle single = JobSystem::Schedule([&] {
        gate.Wait();
        ran++;
    });
    JobHandle loop = JobSystem::ScheduleParallelFor(200, 64, [&](int) {
        gate.Wait();
        ran++;
    });
    JobHandle copy = single;
    // Holds with any number of workers, since both jobs are either stuck at the gate or not
    // started yet.
    EXPECT_FALSE(single.IsCompleted());
    EXPECT_FALSE(copy.IsCompleted());
    EXPECT_FALSE(loop.IsCompleted());
    gate.Open();
    single.Complete();
    loop.Complete();
    loop.Complete();
    EXPECT_TRUE(copy.IsCompleted());
    EXPECT_TRUE(loop.IsCompleted());
    EXPECT_EQ(ran, 201);
}

TEST(JobSystem, InlineModeFinishesInsideScheduleOnTheCallingThread) {
    InlineMode mode(true);
    std::thread::id where;
    JobHandle h = JobSystem::Schedule([&] { where = std::this_thread::get_id(); });
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(JobSystem, FailingJobIsLoggedAndReportedNotThrown) {
    for (bool inlineMode : {false, true}) {
        InlineMode mode(inlineMode);
        engine::LogCapture log;
        std::atomic<int> after{0};
        JobHandle bad = JobSystem::ScheduleParallelFor(10, 1, [&](int i) {
            if (i == 3) throw std::runtime_error("slot 3 broke");
        });
        JobHandle good = JobSystem::Schedule([&] { after++; });
        // Complete must return normally although index 3 threw; the error shows in Failed and in
        // the log.
        bad.Complete();
        good.Complete();
        EXPECT_TRUE(bad.Failed());
        EXPECT_FALSE(good.Failed());
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "slot 3 broke"));
    }
}

TEST(JobSystem, DependentJobsStartAfterTheJobTheyWaitFor) {
    InlineMode mode(false);
    Gate gate;
    std::vector<int> order;
    std::mutex m;
    // The lock matters for the second job, whose batches may run at the same time.
    auto note = [&](int step) {
        std::lock_guard lock(m);
        order.push_back(step);
    };
    JobHandle first = JobSystem::Schedule([&] {
        gate.Wait();
        note(1);
    });
    JobHandle second = JobSystem::ScheduleParallelFor(
        8, 2, [&](int) { note(2); }, first);
    JobHandle third = JobSystem::ScheduleSequential(
        2, [&](int i) { note(3 + i); }, second);
    EXPECT_FALSE(third.IsCompleted());
    {
        // The inner scope frees the mutex before the gate opens; held any longer, note would block
        // and third.Complete would never return.
        std::lock_guard lock(m);
        EXPECT_TRUE(order.empty());
    }
    gate.Open();
    third.Complete();
    // One step from the first job, eight from the second and two from the third. Completing the
    // third is enough, as it waits for the other two.
    ASSERT_EQ(order.size(), 11u);
    EXPECT_EQ(order.front(), 1);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(order[size_t(i)], 2);
    EXPECT_EQ(order[9], 3);
    EXPECT_EQ(order[10], 4);

    // Waiting on a job that already finished starts at once.
    std::atomic<bool> ran{false};
    JobSystem::Schedule([&] { ran = true; }, first).Complete();
    EXPECT_TRUE(ran);
}

TEST(JobSystem, JobWaitingOnAFailedJobFailsWithoutRunning) {
    for (bool inlineMode : {false, true}) {
        InlineMode mode(inlineMode);
        engine::LogCapture log;
        std::atomic<bool> ran{false};
        JobHandle bad = JobSystem::Schedule([] { throw std::runtime_error("broken"); });
        // Inline, `bad` has already failed by the time this is scheduled; with workers it may
        // still be pending. The failure must carry over in both cases.
        JobHandle after = JobSystem::Schedule([&] { ran = true; }, bad);
        after.Complete();
        EXPECT_TRUE(after.Failed());
        EXPECT_FALSE(ran);
    }
}

TEST(JobSystem, EmptyHandleReadsAsCompleted) {
    JobHandle none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none.IsCompleted());
    none.Complete();
    EXPECT_FALSE(none.Failed());
}

TEST(JobSystem, ParallelForHereRunsEveryIndexOnceBeforeItReturnsFromAJobOrTheMainThread) {
    for (bool inlineMode : {false, true}) {
        InlineMode mode(inlineMode);
        for (bool insideJob : {false, true})
            for (int count : {0, 1, 5, 300}) {
                std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
                bool allSeenOnReturn = false;
                auto run = [&] {
                    JobSystem::ParallelForHere(count, 7, [&](int i) { hits[size_t(i)]++; });
                    // Taken at once on return, so an index that finished late would be caught. For
                    // a count of 0 all_of is true on the empty range.
                    allSeenOnReturn = std::all_of(hits.begin(), hits.end(), [](const auto& h) { return h == 1; });
                };
                if (insideJob) {
                    // From one index of a loop whose other indices run beside it.
                    JobHandle h = JobSystem::ScheduleParallelFor(4, 1, [&](int k) {
                        // One index of the four calls `run`, so the flag has a single writer, and
                        // Complete comes before the test reads it.
                        if (k == 2) run();
                    });
                    h.Complete();
                    EXPECT_FALSE(h.Failed());
                } else {
                    run();
                }
                EXPECT_TRUE(allSeenOnReturn) << "count " << count << (insideJob ? " inside a job" : " on main");
                for (int i = 0; i < count; ++i) ASSERT_EQ(hits[size_t(i)], 1) << "index " << i;
            }
    }
}

TEST(JobSystem, AnErrorInParallelForHereFailsTheJobThatRanIt) {
    for (bool inlineMode : {false, true}) {
        InlineMode mode(inlineMode);
        engine::LogCapture log;
        JobHandle h = JobSystem::Schedule([] {
            // The caller gets no handle from this loop, so an error in one of its indices has to
            // surface through the enclosing job.
            JobSystem::ParallelForHere(20, 1, [](int i) {
                if (i == 11) throw std::runtime_error("chunk 11 broke");
            });
        });
        h.Complete();
        EXPECT_TRUE(h.Failed());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "chunk 11 broke"));
    }
}
