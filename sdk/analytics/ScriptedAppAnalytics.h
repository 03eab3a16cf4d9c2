#pragma once
// App analytics for tests: the check answers the scripted status on its worker thread, at once or,
// when held, once the test releases it; events go into its own in-memory log for assertions.

#include "sdk/OwnedEventLog.h"
#include "sdk/analytics/AppAnalyticsBase.h"

#include <condition_variable>
#include <mutex>

namespace sdk {

class ScriptedAppAnalytics : private OwnedEventLog, public AppAnalyticsBase {
public:
    ScriptedAppAnalytics() : AppAnalyticsBase(ownedLog, true) {}
    // Releases held checks so their threads can end.
    ~ScriptedAppAnalytics() override;

    void SetStatus(DependencyStatus status);
    // Checks wait on their worker thread until Release.
    void HoldChecks();
    void Release();

    std::vector<LoggedEvent> Events() const { return ownedLog.Read(AppAnalyticsBase::kService); }

protected:
    DependencyStatus RunCheck() override;

private:
    std::mutex _mutex;
    std::condition_variable _released;
    bool _held = false;
    DependencyStatus _status = DependencyStatus::Available;
};

}  // namespace sdk
