#pragma once
// What both app analytics services share: the worker threads of the dependency checks, the
// collection switch and checked events written into an event log. Derived services decide each
// check's outcome, on the worker thread (they may make it wait there).

#include "sdk/EventLog.h"
#include "sdk/analytics/AppAnalyticsService.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace sdk {

class AppAnalyticsBase : public AppAnalyticsService {
public:
    static constexpr const char* kService = "app_analytics";
    static constexpr int kMaxParams = 25;

    // The log must outlive the service.
    AppAnalyticsBase(EventLog& log, bool collectionEnabled);
    // Waits for checks still running.
    ~AppAnalyticsBase() override;

    std::shared_future<void> CheckAndFixDependenciesAsync(Continuation continuation) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { _collecting = enabled; }
    bool IsAnalyticsCollectionEnabled() const override { return _collecting; }
    void LogEvent(const std::string& name, const std::vector<EventParam>& params = {}) override;

    // 1 to 40 letters, digits and underscores, starting with a letter, without the reserved
    // prefixes app_analytics_, device_ and session_, which the service keeps for its own events;
    // events and parameters alike.
    static bool IsValidName(std::string_view name);

protected:
    // Runs on the check's worker thread.
    virtual DependencyStatus RunCheck() = 0;
    // Lets waiting checks finish before the members of a derived class go away.
    void JoinChecks();

private:
    EventLog& _log;
    std::atomic<bool> _collecting;
    std::atomic<bool> _available{false};
    std::mutex _mutex;
    std::vector<std::thread> _checks;
};

}  // namespace sdk
