/*
 * Runs dependency checks on their own threads and writes named events to the log once a check has
 * found the dependencies available. The check threads and LogEvent meet in the availability flag,
 * which gates every event, so a check has to succeed first. Started threads are kept in a list
 * under the mutex until they are joined.
 */
#include "sdk/analytics/AppAnalyticsBase.h"

#include "engine/core/Log.h"

namespace sdk {

AppAnalyticsBase::AppAnalyticsBase(EventLog& log, bool collectionEnabled)
    : _log(log), _collecting(collectionEnabled) {}

AppAnalyticsBase::~AppAnalyticsBase() {
    JoinChecks();
}

// The list is swapped out under the lock but joined after its release: a continuation that starts
// another check needs the same mutex, and joining while holding it would deadlock.
void AppAnalyticsBase::JoinChecks() {
    std::vector<std::thread> checks;
    {
        std::lock_guard lock(_mutex);
        checks.swap(_checks);
    }
    for (std::thread& t : checks)
        if (t.joinable()) t.join();
}

std::shared_future<void> AppAnalyticsBase::CheckAndFixDependenciesAsync(Continuation continuation) {
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> future = done->get_future().share();
    std::lock_guard lock(_mutex);
    _checks.emplace_back([this, done, continuation = std::move(continuation)] {
        DependencyStatus status = RunCheck();
        // Set before the continuation runs and the future completes, so either may log events at
        // once. Another status leaves an earlier success standing.
        if (status == DependencyStatus::Available) _available = true;
        _log.Append(kService, "dependency_check", DependencyStatusName(status));
        if (continuation) continuation(status);
        done->set_value();
    });
    return future;
}

bool AppAnalyticsBase::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    // Case-sensitive prefixes: "session_start" is refused, while "session" and "Session_start"
    // pass.
    for (std::string_view reserved : {"app_analytics_", "device_", "session_"})
        if (name.substr(0, reserved.size()) == reserved) return false;
    return true;
}

void AppAnalyticsBase::LogEvent(const std::string& name, const std::vector<EventParam>& params) {
    if (!_available) {
        engine::Log::Warning("App analytics: event {} before its dependencies were found available; dropped",
                             name);
        return;
    }
    if (!_collecting) return;  // switched off: nothing leaves the device, by design silently
    if (!IsValidName(name)) {
        engine::Log::Warning("App analytics: event name \"{}\" is not valid; dropped", name);
        return;
    }
    if (params.size() > kMaxParams) {
        engine::Log::Warning("App analytics: event {} has {} parameters, at most {} are allowed; dropped",
                             name, params.size(), kMaxParams);
        return;
    }
    // One bad parameter name drops the whole event; nothing is appended until all have passed.
    for (const EventParam& p : params) {
        if (!IsValidName(p.name)) {
            engine::Log::Warning(
                "App analytics: event {} has a parameter named \"{}\", which is not valid; dropped", name,
                p.name);
            return;
        }
    }
    _log.Append(kService, "event", name, params);
}

}  // namespace sdk
