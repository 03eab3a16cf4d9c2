#pragma once
// The app analytics service as the game calls it: an asynchronous dependency check whose
// continuation runs on a worker thread (not the main loop), a collection switch, and events with
// named parameters kept in the order given. Every call is safe from any thread. Events are
// dropped (with a warning) until a check has found the dependencies available, while collection
// is off, or when a name breaks the service's rules.

#include "sdk/EventLog.h"
#include "sdk/analytics/DependencyStatus.h"

#include <functional>
#include <future>
#include <string>
#include <vector>

namespace sdk {

class AppAnalyticsService {
public:
    using Continuation = std::function<void(DependencyStatus)>;

    virtual ~AppAnalyticsService() = default;

    // The future is ready once the continuation has returned.
    virtual std::shared_future<void> CheckAndFixDependenciesAsync(Continuation continuation) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool IsAnalyticsCollectionEnabled() const = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParam>& params = {}) = 0;
};

}  // namespace sdk
