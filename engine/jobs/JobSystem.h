#pragma once
// Runs work off the main thread on a pool of worker threads.
// Three shapes of job: one call, a parallel loop over indices in batches, and the same loop run in order on
// one worker. In inline mode every job runs to its end inside the Schedule call, on the calling thread, so
// tests see a deterministic order.

#include "engine/jobs/JobHandle.h"

#include <chrono>
#include <functional>

namespace engine {

class JobSystem {
public:
    // Every kind of job may name another it must wait for (dependsOn): it starts on a worker once that one
    // has finished, and is failed without running when that one failed. An empty handle waits for nothing.
    static JobHandle Schedule(std::function<void()> job, const JobHandle& dependsOn = {});
    // job(i) for i in [0, count), spread over the workers in batches of batchSize consecutive indices.
    // Indices of one batch run in increasing order on one worker.
    static JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int)> job,
                                         const JobHandle& dependsOn = {});
    // job(i) for i in [0, count) one after another on a single worker.
    static JobHandle ScheduleSequential(int count, std::function<void(int)> job,
                                        const JobHandle& dependsOn = {});
    // job(i) for i in [0, count) in batches, on the calling thread and whichever workers are idle, returning
    // once all have run. Called inside a job it adds no stage: idle workers join at once, with no job to
    // schedule and wake them for. An error in job(i) comes out of this call. Inline mode: in order, here.
    static void ParallelForHere(int count, int batchSize, const std::function<void(int)>& job);

    static void SetInlineMode(bool inlineMode);
    static bool InlineMode();

    // Worker threads of the pool. Set before the first job to choose the count (0 = one per core);
    // later calls only log a warning.
    static void SetWorkerCount(int workers);
    static int WorkerCount();

    // Test hook: every job sleeps this long on its worker before it runs, as on a loaded machine (0: none;
    // inline jobs are never delayed). The game's outcome must not change with it.
    static void SetWorkerDelay(std::chrono::microseconds delay);
    static std::chrono::microseconds WorkerDelay();

private:
    static JobHandle Launch(std::function<void()> body, const JobHandle& dependsOn);
};

}  // namespace engine
