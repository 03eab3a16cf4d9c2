#pragma once
// The bookkeeping every ad service shares: start-up, units and their loads, banners, and the one
// full-screen showing with the controls its placeholder's buttons (and tests) use. It keeps the
// contract of AdService; a derived service only decides when a start-up, a load or a display
// completes and with what outcome, by calling the Complete... operations, from anywhere.
// State that an event reports changes when that event is delivered, so IsInterstitialReady turns
// true with the loaded event, not before.

#include "sdk/CallbackQueue.h"
#include "sdk/ads/AdService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

class AdServiceBase : public AdService {
public:
    struct Showing {
        enum class Phase { Requested, Displayed };
        uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        AdInfo info;
        Phase phase = Phase::Requested;
        double displayedAt = 0.0;     // queue clock, real seconds
        bool displayDecided = false;  // displayed or display failed is on its way
        bool rewardGranted = false;
        bool closeRequested = false;
    };
    struct Banner {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        engine::Color background = engine::Color::clear;
        bool visible = false;  // asked to show
        bool loaded = false;   // has an ad to draw
        uint64_t generation = 0;
        bool loading = false;
        bool Drawn() const { return visible && loaded; }
    };

    // One load in flight; its completion is dropped once the unit has been loaded or re-created since.
    struct LoadTicket {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        uint64_t generation = 0;
    };

    explicit AdServiceBase(CallbackQueue& queue);
    ~AdServiceBase() override;

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                          const std::string& customData = "") override {
        Show(AdFormat::Interstitial, adUnitId, placement);
    }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Rewarded, adUnitId);
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "") override {
        Show(AdFormat::Rewarded, adUnitId, placement);
    }

    bool IsShowingFullScreenAd() const override { return _showing.has_value(); }

    // The full-screen ad from its show request until hidden or display failed is delivered.
    const Showing* CurrentShowing() const { return _showing ? &*_showing : nullptr; }
    const Banner* FindBanner(const std::string& adUnitId) const;
    std::vector<Banner> Banners() const;

    // Controls. Each returns false and changes nothing when the showing cannot take it now: a click
    // or a close needs a displayed ad not yet closing, a reward a displayed rewarded ad not yet
    // rewarded or closing, a display failure an ad not yet displayed.
    bool ClickAd();
    bool GrantReward();
    bool CloseAd();
    bool FailDisplay();
    bool ClickBanner(const std::string& adUnitId);

protected:
    virtual void BeginInitialize() = 0;
    virtual void BeginLoad(const LoadTicket& ticket) = 0;
    virtual void BeginDisplay(const Showing& showing) = 0;
    // Network, placement and revenue of an impression of this unit.
    virtual AdInfo DescribeAd(AdFormat format, const std::string& adUnitId) const = 0;
    virtual AdReward RewardOf(const std::string& adUnitId) const { return {"reward", 1}; }
    virtual void OnDisplayed(const Showing& showing) {}
    virtual bool MayClose(const Showing& showing) const { return true; }
    // Every public call, for services that keep a journal of them.
    virtual void Note(std::string_view call, std::string_view adUnitId) {}

    // Completions; each delivers its event at the next drain. Stale ones (a banner created anew, a
    // showing that already ended) are dropped then.
    void CompleteInitialize();
    void CompleteLoad(const LoadTicket& ticket, std::optional<AdError> failure);
    void CompleteDisplay(uint64_t showingId, std::optional<AdError> failure);

    CallbackQueue& Queue() const { return _queue; }

private:
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        LoadState state = LoadState::Idle;
        uint64_t generation = 0;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void Deliver(std::function<void()> callback) { _queue.Post(this, std::move(callback)); }
    FullScreenEvents& EventsOf(AdFormat format);
    void PayBannerImpression(const std::string& adUnitId);

    CallbackQueue& _queue;
    bool _initialized = false;
    bool _initializing = false;
    std::map<UnitKey, Unit> _units;
    std::map<std::string, Banner> _banners;
    std::optional<Showing> _showing;
    uint64_t _nextShowing = 0;
    uint64_t _nextGeneration = 0;
};

}  // namespace sdk
