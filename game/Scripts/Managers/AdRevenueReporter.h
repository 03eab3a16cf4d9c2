#pragma once
// Sends the revenue of every paid ad impression (all four unit kinds) to app analytics as an
// "ad_impression" event. It lives on the ad service's object and starts from its initialised callback;
// impressions that arrive before app analytics has found its dependencies are dropped, not replayed.

#include "engine/core/Behaviour.h"

#include <atomic>
#include <memory>
#include <string>

namespace engine {
template <typename T>
class Fields;
}

namespace sdk {
class AdService;
struct AdInfo;
}  // namespace sdk

class AdRevenueReporter : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<AdRevenueReporter>& f);

    void OnDestroy() override;

    // Starts the dependency check and subscribes at once, without waiting for the check.
    void Init();
    void SubscribeToRevenueEvents();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info);

    bool IsAppAnalyticsReady() const { return _isAppAnalyticsReady->load(); }

  private:
    // Shared with the check's continuation, which runs on a worker thread and may outlive this.
    std::shared_ptr<std::atomic<bool>> _isAppAnalyticsReady = std::make_shared<std::atomic<bool>>(false);
    sdk::AdService* _ads = nullptr;
    std::weak_ptr<const void> _adsAlive;
};
