/*
 * Drain swaps the whole queue out under the lock, so notices are handled without holding it, and
 * one posted meanwhile waits for the next drain.
 */
#include "engine/platform/AppEvents.h"

#include "engine/core/ProcessReset.h"

#include <mutex>

namespace engine {

namespace {

std::mutex g_mutex;
std::vector<AppEvent> g_pending;
const ProcessReset kReset([] { AppEvents::Drain(); });

}  // namespace

void AppEvents::Post(AppEventKind kind, bool value) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back({kind, value});
}

std::vector<AppEvent> AppEvents::Drain() {
    std::lock_guard lock(g_mutex);
    std::vector<AppEvent> drained;
    drained.swap(g_pending);
    return drained;
}

}  // namespace engine
