#pragma once
// What both progress analytics services share: checking and writing events into an event log, and the
// impression link. Derived services decide where the remote configuration comes from and when.

#include "sdk/CallbackQueue.h"
#include "sdk/EventLog.h"
#include "sdk/ads/ImpressionLink.h"
#include "sdk/analytics/ProgressAnalyticsService.h"

#include <map>

namespace sdk {

class ProgressAnalyticsBase : public ProgressAnalyticsService {
public:
    static constexpr const char* kService = "progress_analytics";

    // Both must outlive the service.
    ProgressAnalyticsBase(EventLog& log, CallbackQueue& queue);
    ~ProgressAnalyticsBase() override;

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void AddDesignEvent(const std::string& eventId) override;
    void AddAdEvent(AdAction action, AdType type, const std::string& networkName,
                    const std::string& adUnitId) override;
    bool IsRemoteConfigsReady() const override { return _ready; }
    std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) const override;
    void LinkAdImpressions(AdService& ads) override;

    // The rules the real service applies to names: 1 to 64 of A-Z a-z 0-9 space - _ . ( ) ! ?;
    // a design event id is up to five such parts joined by ':'.
    static bool IsValidProgression(std::string_view name);
    static bool IsValidDesignEventId(std::string_view id);

protected:
    virtual void OnInitialized() = 0;
    // Makes these the configuration, ready from now on, and announces it on the next frame.
    void DeliverRemoteConfigs(std::map<std::string, std::string> values);

    EventLog& Log() const { return _log; }
    CallbackQueue& Queue() const { return _queue; }

private:
    bool Accepting(std::string_view what) const;

    EventLog& _log;
    CallbackQueue& _queue;
    bool _initialized = false;
    bool _ready = false;
    std::map<std::string, std::string> _remote;
    ImpressionLink _impressions;
};

}  // namespace sdk
