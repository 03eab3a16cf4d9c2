#pragma once
// The ad service of a desktop run: no network service behind it. Loads take their configured real
// time and fill by the configured rate; a showing is a placeholder that our UI draws full-screen
// (it says it is an ad, counts down in real time, swallows input, closes with a button) and a
// banner strip. A rewarded placeholder pays when its countdown ends and may be closed at any time,
// losing the reward if early; an interstitial's close button appears when its countdown ends.
// Offline (when given a reachability), loads fail with NoNetwork; start-up succeeds regardless.

#include "sdk/ServicesConfig.h"
#include "sdk/ads/AdServiceBase.h"

#include <optional>
#include <random>

namespace sdk {

class Reachability;

class LocalAdService : public AdServiceBase {
public:
    // What the UI draws for the full-screen placeholder.
    struct Placeholder {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        double secondsLeft = 0.0;  // real seconds until the reward or the close button
        bool canClose = false;
        bool rewardEarned = false;
        bool swallowsInput = true;
    };

    // The reachability, when given, must outlive the service.
    LocalAdService(CallbackQueue& queue, AdsConfig config, const Reachability* network = nullptr);

    // Empty until a full-screen ad is displayed, and again once it has ended.
    std::optional<Placeholder> CurrentPlaceholder() const;
    const AdsConfig& Config() const { return _config; }
    const std::string& NetworkName() const override { return _config.networkName; }

protected:
    void BeginInitialize() override;
    void BeginLoad(const LoadTicket& ticket) override;
    void BeginDisplay(const Showing& showing) override;
    AdInfo DescribeAd(AdFormat format, const std::string& adUnitId) const override;
    AdReward RewardOf(const std::string& adUnitId) const override;
    void OnDisplayed(const Showing& showing) override;
    bool MayClose(const Showing& showing) const override;

private:
    double CountdownOf(AdFormat format) const;
    double SecondsLeft(const Showing& showing) const;
    bool Draw(double probability);

    AdsConfig _config;
    const Reachability* _network;
    std::mt19937 _random;
    int _loadsStarted = 0;
};

}  // namespace sdk
