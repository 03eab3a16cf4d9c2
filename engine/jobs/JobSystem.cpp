/*
 * Runs jobs on a TBB task arena and lets callers wait for a job or chain another behind it. The
 * Schedule methods wrap their work in one body and pass it to Launch, which starts it or parks it
 * in the predecessor's State. When a job ends, Finish marks it done and starts the parked ones, so
 * no thread blocks to keep a chain moving. Inline mode, worker count and delay sit in one shared
 * Pool, whose arena is created on first use.
 */
#include "engine/jobs/JobSystem.h"

#include "engine/core/Log.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

struct JobHandle::State {
    std::atomic<bool> done{false};
    // Written before done is released, so a thread that has seen done through an acquire load can
    // read this relaxed.
    std::atomic<bool> failed{false};
    std::mutex mutex;                         // guards then, and done against a late continuation
    std::vector<std::function<void()>> then;  // jobs waiting for this one

    void Finish() {
        std::vector<std::function<void()>> next;
        {
            std::lock_guard lock(mutex);
            // Set under the same mutex as the swap. Launch checks done under it as well, so a
            // dependant either sees done and starts itself or is in the list taken here; otherwise
            // one could be added after the swap and never start.
            done.store(true, std::memory_order_release);
            next.swap(then);
        }
        done.notify_all();
        // Called outside the lock, because in inline mode a start runs the whole next job, and its
        // Finish, on this thread before returning.
        for (auto& start : next) start();
    }
};

bool JobHandle::IsCompleted() const {
    return !_state || _state->done.load(std::memory_order_acquire);
}

void JobHandle::Complete() const {
    if (!_state) return;
    _state->done.wait(false, std::memory_order_acquire);
}

bool JobHandle::Failed() const {
    // The flag is final only once the job has ended, so this query blocks.
    Complete();
    return _state && _state->failed.load(std::memory_order_relaxed);
}

namespace {

struct Pool {
    std::mutex mutex;
    std::unique_ptr<tbb::task_arena> arena;
    int requestedWorkers = 0;
    std::atomic<bool> inlineMode{false};
    std::atomic<long long> delayMicroseconds{0};

    // Creation happens under the mutex, so two threads scheduling first get the same arena. Its
    // size is fixed from then on.
    tbb::task_arena& Arena() {
        std::lock_guard lock(mutex);
        if (!arena) {
            int workers = requestedWorkers > 0 ? requestedWorkers : tbb::info::default_concurrency();
            // No slot is kept for the main thread: it only schedules and waits, all work runs on workers.
            arena = std::make_unique<tbb::task_arena>(workers, 0);
            arena->initialize();
        }
        return *arena;
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Runs one job body, keeping errors inside the job: an escaping exception would end the worker.
void RunGuarded(JobHandle::State& state, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        state.failed.store(true, std::memory_order_relaxed);
        Log::Error("[Jobs] A job failed: {}", e.what());
    } catch (...) {
        state.failed.store(true, std::memory_order_relaxed);
        Log::Error("[Jobs] A job failed with an unknown error");
    }
}

}  // namespace

JobHandle JobSystem::Launch(std::function<void()> body, const JobHandle& dependsOn) {
    auto state = std::make_shared<JobHandle::State>();
    std::shared_ptr<JobHandle::State> before = dependsOn._state;
    // Runs at most once, since it moves the body out. Inline mode is read when this runs, not when
    // the job was scheduled.
    auto start = [state, before, body = std::move(body)]() mutable {
        // The body is skipped after a failed predecessor, but Finish must still run or waiters
        // would hang. Failure passes down the chain: if A fails, B after A and C after B end as
        // failed too, with only A's error logged.
        if (before && before->failed.load(std::memory_order_relaxed)) {
            state->failed.store(true, std::memory_order_relaxed);
            state->Finish();
            return;
        }
        Pool& pool = ThePool();
        if (pool.inlineMode.load(std::memory_order_relaxed)) {
            RunGuarded(*state, body);
            state->Finish();
            return;
        }
        pool.Arena().enqueue([state, body = std::move(body)] {
            const long long delay = ThePool().delayMicroseconds.load(std::memory_order_relaxed);
            if (delay > 0) std::this_thread::sleep_for(std::chrono::microseconds(delay));
            RunGuarded(*state, body);
            state->Finish();
        });
    };
    if (before) {
        std::unique_lock lock(before->mutex);
        if (!before->done.load(std::memory_order_acquire)) {
            before->then.push_back(std::move(start));
            return JobHandle(std::move(state));
        }
    }
    // The lock is released by now, so a body run inline does not hold the predecessor's mutex.
    start();
    return JobHandle(std::move(state));
}

JobHandle JobSystem::Schedule(std::function<void()> job, const JobHandle& dependsOn) {
    return Launch(std::move(job), dependsOn);
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, std::function<void(int)> job,
                                         const JobHandle& dependsOn) {
    // An empty job is still launched, so the handle completes after dependsOn and carries its
    // failure on.
    if (count <= 0) return Launch([] {}, dependsOn);
    int grain = std::max(1, batchSize);
    return Launch(
        [count, grain, job = std::move(job)] {
            if (ThePool().inlineMode.load(std::memory_order_relaxed)) {
                for (int i = 0; i < count; ++i) job(i);
                return;
            }
            // One task per batch of consecutive indices, so a batch never straddles two workers.
            int batches = (count + grain - 1) / grain;
            // With count 10 and grain 4 there are (10 + 3) / 4 = 3 batches: 0..3, 4..7 and 8..9,
            // the last cut short by the min. TBB rethrows an exception from job here, which takes
            // it to RunGuarded.
            tbb::parallel_for(
                tbb::blocked_range<int>(0, batches, 1),
                [&job, count, grain](const tbb::blocked_range<int>& range) {
                    for (int b = range.begin(); b != range.end(); ++b) {
                        int end = std::min(count, (b + 1) * grain);
                        for (int i = b * grain; i < end; ++i) job(i);
                    }
                },
                tbb::simple_partitioner());
        },
        dependsOn);
}

// Blocks until the loop ends. Errors are not caught here: an exception from job reaches the
// caller, while a scheduled job records it in its State.
void JobSystem::ParallelForHere(int count, int batchSize, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (ThePool().inlineMode.load(std::memory_order_relaxed)) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    const int grain = std::max(1, batchSize);
    const int batches = (count + grain - 1) / grain;
    // A worker of the pool is inside the arena already and runs this directly; any other thread joins it.
    ThePool().Arena().execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, batches, 1),
            [&job, count, grain](const tbb::blocked_range<int>& range) {
                for (int b = range.begin(); b != range.end(); ++b) {
                    const int end = std::min(count, (b + 1) * grain);
                    for (int i = b * grain; i < end; ++i) job(i);
                }
            },
            tbb::simple_partitioner());
    });
}

JobHandle JobSystem::ScheduleSequential(int count, std::function<void(int)> job, const JobHandle& dependsOn) {
    return Launch(
        [count, job = std::move(job)] {
            // A throw at index 3 leaves index 4 onwards undone and marks the job failed.
            for (int i = 0; i < count; ++i) job(i);
        },
        dependsOn);
}

// Affects jobs that start from now on; those already handed to the arena still run on workers.
void JobSystem::SetInlineMode(bool inlineMode) {
    ThePool().inlineMode.store(inlineMode);
}

bool JobSystem::InlineMode() {
    return ThePool().inlineMode.load();
}

void JobSystem::SetWorkerCount(int workers) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (pool.arena) {
        Log::Warning("[Jobs] Worker count {} ignored: the pool is already running with {} workers", workers,
                     pool.arena->max_concurrency());
        return;
    }
    pool.requestedWorkers = std::max(0, workers);
}

void JobSystem::SetWorkerDelay(std::chrono::microseconds delay) {
    // Tasks read the delay as they begin, so a change also reaches jobs already queued.
    ThePool().delayMicroseconds.store(std::max<long long>(0, delay.count()));
}

std::chrono::microseconds JobSystem::WorkerDelay() {
    return std::chrono::microseconds(ThePool().delayMicroseconds.load());
}

int JobSystem::WorkerCount() {
    // Asking creates the arena, after which SetWorkerCount has no effect.
    return ThePool().Arena().max_concurrency();
}

}  // namespace engine
