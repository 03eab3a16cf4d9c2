#pragma once
// The game's one gateway to the ad service: starts it at app start, keeps the bottom banner, gates the
// interstitial by level and cool-down, and runs a rewarded ad's close action only when that ad closes
// after paying. Game time stops (scale 0) while a full-screen ad is on screen; every ad that closes or
// fails to show sets it back to 1, a rewarded ad before its close action runs, so the action's own
// choice of time holds. One per app run: it lives on a start-up scene object that survives
// every later scene load. Every paid impression adds to a saved revenue total whose whole cents are
// the attribution service's conversion value; the app analytics reporter sits on the same object.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/Data/AdData.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace sdk {
struct AdInfo;
struct AdError;
struct AdReward;
}  // namespace sdk

class AdManager : public engine::Behaviour {
  public:
    static inline engine::Ref<AdManager> instance;

    // Index 0 is in force until the remote "ad_set" picks another.
    std::vector<engine::AssetRef<AdData>> adDatas;
    std::string bannerAdUnitId = "3f9a2c7d1e4b8a60";
    std::string interstitialAdUnitId = "b71e0d4c9a2f6e35";
    std::string rewardedAdUnitId = "5c8e1a7f3d9b0246";

    // Set at the end of the service's initialised callback; the start-up scene waits for it.
    bool PrivacyPromptClosed = false;

    static constexpr const char* PREFS_TOTAL_REVENUE = "TotalRevenue";

    static void Describe(engine::Fields<AdManager>& f);

    // US dollars of every paid impression since install, kept as decimal text with a '.' whatever the
    // device's number format.
    static double TotalRevenue();
    static void SetTotalRevenue(double total);
    // Whole cents of a revenue total, at most 63 (a 6-bit value).
    static int CalculateConversionValue(double revenue);

    void Awake() override;
    void Update() override;

    void InitializeSDK();
    void LoadAds();
    void ToggleBanner(bool show);
    void DestroyBanner();
    void ShowInterstitial();
    // Nothing happens when no rewarded ad is ready; onAdUnavailable is never run (callers pass an empty one).
    void ShowRewardedVideo(std::function<void()> onAdClose, std::function<void()> onAdUnavailable);
    bool IsRewardedVideoReady() const;
    // For an offer on screen now: starts a load at once when none is ready or loading, without waiting
    // out the back-off of earlier failures (a later retry finds it loading or ready and does nothing).
    void RequestRewardedVideo();
    void LoadInterstitial();
    void LoadRewardedAd();

    // The record in force (AdData's defaults when the scene lists none).
    const AdData& Data() const;
    float InterstitialTimer() const { return _interstitialTimer; }
    int RetryAttempt() const { return _retryAttempt; }

    // Ad service handlers.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const sdk::AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::AdError& error,
                                              const sdk::AdInfo& info);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const sdk::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::AdError& error,
                                          const sdk::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::AdReward& reward,
                                         const sdk::AdInfo& info);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const sdk::AdError& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnBannerAdExpandedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    void OnBannerAdCollapsedEvent(const std::string& adUnitId, const sdk::AdInfo& info);
    // Every unit kind's paid impression: the running total and the conversion value.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info);

  private:
    engine::Routine ApplyRemoteAdSet();
    void OnSdkInitialized();
    void InitializeBannerAds(bool retry);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    // Another load after 2^min(6, attempts) seconds of game time; one counter for both units.
    void RetryLater(const std::string& operation, std::function<void()> load);

    engine::AssetRef<AdData> _adData;
    AdData _defaults;
    int _retryAttempt = 0;
    float _interstitialTimer = 0.0f;
    bool _rewardedVideoRewarded = false;
    bool _rewardedLoading = false;  // a rewarded load asked for and not yet answered
    std::function<void()> _rewardedVideoCloseAction;
    bool _sdkStarted = false;
    bool _bannerHandlers = false;
    bool _fullScreenHandlers = false;
};
