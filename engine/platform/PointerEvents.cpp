/*
 * Threads append events under a mutex, and Drain swaps the queue for an empty one, so each event
 * is delivered once and in the order it was posted.
 */
#include "engine/platform/PointerEvents.h"

#include "engine/core/ProcessReset.h"

#include <mutex>

namespace engine {

namespace {

std::mutex g_mutex;
std::vector<PointerEvent> g_pending;
const ProcessReset kReset([] { PointerEvents::Drain(); });

}  // namespace

void PointerEvents::Post(const PointerEvent& event) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back(event);
}

std::vector<PointerEvent> PointerEvents::Drain() {
    std::lock_guard lock(g_mutex);
    std::vector<PointerEvent> drained;
    drained.swap(g_pending);
    return drained;
}

}  // namespace engine
