/*
 * Reports steady-clock time since g_start, which is taken while this file's statics are
 * initialised, unless a replacement source is installed.
 */
#include "engine/platform/PlatformClock.h"

#include "engine/core/ProcessReset.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {

const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

std::mutex g_mutex;
std::function<double()> g_source;
const ProcessReset kReset([] { PlatformClock::SetSourceForTests(nullptr); });

}  // namespace

double PlatformClock::Seconds() {
    {
        std::lock_guard lock(g_mutex);
        // The source runs with the lock held, so it must not call back into PlatformClock.
        if (g_source) return g_source();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void PlatformClock::SetSourceForTests(std::function<double()> source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

}  // namespace engine
