/*
 * Lets a test hold and release the dependency check, with one mutex guarding both the held flag
 * and the status.
 */
#include "sdk/analytics/ScriptedAppAnalytics.h"

namespace sdk {

ScriptedAppAnalytics::~ScriptedAppAnalytics() {
    // Must come before the join: a check still held would never finish, and JoinChecks would wait
    // for it.
    Release();
    JoinChecks();
}

void ScriptedAppAnalytics::SetStatus(DependencyStatus status) {
    std::lock_guard lock(_mutex);
    _status = status;
}

void ScriptedAppAnalytics::HoldChecks() {
    std::lock_guard lock(_mutex);
    _held = true;
}

void ScriptedAppAnalytics::Release() {
    {
        std::lock_guard lock(_mutex);
        _held = false;
    }
    _released.notify_all();
}

DependencyStatus ScriptedAppAnalytics::RunCheck() {
    std::unique_lock lock(_mutex);
    // The predicate lets a check pass at once when nothing is held and ignores spurious wake-ups.
    // The status is read after the wait, so a change made while held counts.
    _released.wait(lock, [this] { return !_held; });
    return _status;
}

}  // namespace sdk
