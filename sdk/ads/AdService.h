#pragma once
// The ad mediation service as the game calls it: start-up, one banner per unit id, and interstitial
// and rewarded units that load, report readiness and show. Everything it reports arrives through
// these events on a later frame from the main loop (ServicePump), never inside the call.
//
// Contract of a full-screen showing: a show of a ready unit is followed by displayed or display
// failed; a displayed ad pays its revenue, may be clicked, a rewarded one may pay its reward, and
// it ends with hidden. The reward always comes before hidden, and nothing follows hidden or display
// failed. Showing a unit that is not ready reports display failed (NotReady) and changes nothing.

#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "sdk/ads/AdTypes.h"

#include <memory>
#include <string>

namespace sdk {

class AdService {
public:
    using UnitEvent = engine::Event<void(const std::string&, const AdInfo&)>;
    using LoadFailedEvent = engine::Event<void(const std::string&, const AdError&)>;
    using DisplayFailedEvent = engine::Event<void(const std::string&, const AdError&, const AdInfo&)>;
    using RewardEvent = engine::Event<void(const std::string&, const AdReward&, const AdInfo&)>;

    struct BannerEvents {
        UnitEvent loaded;
        LoadFailedEvent loadFailed;
        UnitEvent clicked;
        UnitEvent revenuePaid;
        UnitEvent expanded;
        UnitEvent collapsed;
    };
    struct FullScreenEvents {
        UnitEvent loaded;
        LoadFailedEvent loadFailed;
        UnitEvent displayed;
        DisplayFailedEvent displayFailed;
        UnitEvent clicked;
        UnitEvent hidden;
        UnitEvent revenuePaid;
    };
    struct RewardedEvents : FullScreenEvents {
        RewardEvent receivedReward;
    };

    virtual ~AdService() = default;

    // The initialised event follows, whether or not the device is online.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // A second create for the same unit replaces the first banner (hidden again, loading again).
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                  const std::string& customData = "") = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                                const std::string& customData = "") = 0;

    // A full-screen ad has been asked for and has not yet ended: the game's input is not its own.
    virtual bool IsShowingFullScreenAd() const = 0;

    // The name the service reports its impressions under (its networkName setting).
    virtual const std::string& NetworkName() const = 0;

    // Expires with the service, so subscribers kept elsewhere can tell it has gone.
    std::weak_ptr<const void> Lifetime() const { return _lifetime; }

    engine::Event<void()> initialized;
    BannerEvents banner;
    FullScreenEvents interstitial;
    RewardedEvents rewarded;
    UnitEvent mediumRectangleRevenuePaid;  // the game places no such unit; its revenue still counts

private:
    std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
};

}  // namespace sdk
