#pragma once
// Progress analytics for tests: events go into its own in-memory event log for assertions, and the
// remote configuration arrives only when the test delivers it (never, unless told).

#include "sdk/OwnedEventLog.h"
#include "sdk/analytics/ProgressAnalyticsBase.h"

#include <map>
#include <string>

namespace sdk {

class ScriptedProgressAnalytics : private OwnedEventLog, public ProgressAnalyticsBase {
public:
    explicit ScriptedProgressAnalytics(CallbackQueue& queue) : ProgressAnalyticsBase(ownedLog, queue) {}

    // Values for a later delivery, as text, malformed ones included.
    void SetRemoteValue(const std::string& key, std::string text) { _pending[key] = std::move(text); }
    // The configuration becomes ready with the values set so far.
    void MakeRemoteConfigsReady() { DeliverRemoteConfigs(_pending); }

    // Everything the service was sent, in order.
    std::vector<LoggedEvent> Events() const { return ownedLog.Read(); }

protected:
    void OnInitialized() override {}

private:
    std::map<std::string, std::string> _pending;
};

}  // namespace sdk
