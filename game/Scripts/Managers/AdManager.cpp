/*
 * Loads and shows banner, interstitial and rewarded ads, and keeps a running total of what they
 * earn. Awake claims the single instance and picks an ad record; InitializeSDK starts the service,
 * whose callback then loads all three formats. From there the service's events drive everything:
 * they reload ads after a failure or a close, and restart game time that showing a full-screen ad
 * stopped. The interstitial timer is shared, so a rewarded ad also pushes back the next
 * interstitial.
 */
#include "game/Scripts/Managers/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/AdRevenueReporter.h"
#include "game/Scripts/Managers/AttributionManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "sdk/Services.h"
#include "sdk/ads/AdService.h"
#include "sdk/analytics/ProgressAnalyticsService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Caps the wait between load attempts at 2 to the power of 6, which is 64.
constexpr int kMaxRetryExponent = 6;

// Tests the form alone: "00000000000000ab" passes, while an upper-case "AB" at the end or a
// missing digit fails.
bool IsUnitId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void AdEvent(sdk::AdAction action, sdk::AdType type, const sdk::AdInfo& info) {
    sdk::Services::ProgressAnalytics().AddAdEvent(action, type, info.networkName, info.adUnitId);
}

}  // namespace

void AdManager::Describe(engine::Fields<AdManager>& f) {
    f.Field("adDatas", &AdManager::adDatas);
    f.Field("bannerAdUnitId", &AdManager::bannerAdUnitId, std::string("3f9a2c7d1e4b8a60"));
    f.Field("interstitialAdUnitId", &AdManager::interstitialAdUnitId, std::string("b71e0d4c9a2f6e35"));
    f.Field("rewardedAdUnitId", &AdManager::rewardedAdUnitId, std::string("5c8e1a7f3d9b0246"));
}

void AdManager::Awake() {
    // A second manager removes itself before it starts a routine or replaces the instance, so the
    // first one keeps its timers and handlers.
    if (instance) {
        engine::Destroy(&GetGameObject());
        return;
    }
    const std::string& name = GetGameObject().Name();
    // Checks all three ids and logs each bad one. A bad id does not stop the start-up.
    for (auto [field, id] : {std::pair{"bannerAdUnitId", &bannerAdUnitId},
                             std::pair{"interstitialAdUnitId", &interstitialAdUnitId},
                             std::pair{"rewardedAdUnitId", &rewardedAdUnitId}})
        if (!IsUnitId(*id))
            engine::Log::Error(
                "AdManager on '{}': field '{}' must be 16 lower-case hexadecimal digits, got \"{}\"", name,
                field, *id);
    if (adDatas.empty() || !adDatas.front())
        engine::Log::Error(
            "AdManager on '{}': field 'adDatas' has no first record; using the AdData defaults", name);
    else
        _adData = adDatas.front();
    StartRoutine(ApplyRemoteAdSet());
    GetGameObject().MarkPersistent();
    instance = this;
}

// Looks the record up on each call, so a record chosen remotely takes effect at the next
// interstitial check. While no record is set, the built-in defaults answer.
const AdData& AdManager::Data() const {
    if (const AdData* data = _adData.Get()) return *data;
    return _defaults;
}

void AdManager::Update() {
    _interstitialTimer += engine::Time::deltaTime;
}

engine::Routine AdManager::ApplyRemoteAdSet() {
    co_await engine::Until([] { return GAEventManager::RemoteConfigsReady(); });
    auto text = sdk::Services::ProgressAnalytics().GetRemoteConfigsValueAsString("ad_set");
    std::optional<int> index = text ? GAEventManager::ParseInt(*text) : std::nullopt;
    // The order matters: the value must be a number, then lie within the list, and only then is
    // the entry read. With three records "2" picks the last, while "3" and "-1" leave the current
    // record in force.
    if (!index || *index < 0 || *index >= static_cast<int>(adDatas.size()) || !adDatas[*index]) {
        engine::Log::Warning("[AdManager] remote \"ad_set\" {} names no ad record; keeping the one in force",
                             text ? "\"" + *text + "\"" : std::string("is absent and"));
        co_return;
    }
    _adData = adDatas[*index];
    // The first interstitial after the remote record arrives is held back by the level alone.
    _interstitialTimer = static_cast<float>(Data().InterstitialTimer);
}

void AdManager::InitializeSDK() {
    // A second start would add every handler twice, and each paid impression would then be counted
    // twice.
    if (_sdkStarted) {
        engine::Log::Warning("[AdManager] the ad service was already started");
        return;
    }
    _sdkStarted = true;
    sdk::AdService& ads = sdk::Services::Ads();
    // Added before Initialize so that the callback is not missed even if the service reports back
    // during that call.
    ads.initialized.Add(this, &AdManager::OnSdkInitialized);
    ads.Initialize();
    ads.interstitial.revenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
    ads.rewarded.revenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
    ads.banner.revenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
    ads.mediumRectangleRevenuePaid.Add(this, &AdManager::OnAdRevenuePaidEvent);
}

void AdManager::OnSdkInitialized() {
    LoadAds();
    GAEventManager::Initialize();
    if (AdRevenueReporter* reporter = GetComponent<AdRevenueReporter>())
        reporter->Init();
    else
        engine::Log::Warning("[AdManager] no AdRevenueReporter on '{}': app analytics gets no ad revenue",
                             GetGameObject().Name());
    // Until this is set, RequestRewardedVideo does nothing; by now LoadAds has already asked for
    // the first ads.
    PrivacyPromptClosed = true;
}

// Reads the total saved as text. The whole text must be a number: "1,25" reads as 1.25, but
// "1,234.5" becomes "1.234.5", stops at the second point and counts as 0.
double AdManager::TotalRevenue() {
    std::string text = engine::Prefs::GetString(PREFS_TOTAL_REVENUE, "0");
    // A comma is what a device with a comma number format once wrote.
    std::replace(text.begin(), text.end(), ',', '.');
    double total = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), total);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("[AdManager] saved \"{}\" \"{}\" is not a number; counting from 0",
                             PREFS_TOTAL_REVENUE, text);
        return 0.0;
    }
    return total;
}

void AdManager::SetTotalRevenue(double total) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no check.
    char text[64];
    // Shortest text that reads back exactly; to_chars never follows the locale.
    auto [end, ec] = std::to_chars(text, text + sizeof text, total);
    engine::Prefs::SetString(PREFS_TOTAL_REVENUE, std::string_view(text, end - text));
}

// Turns revenue into whole hundredths, capped at 63: 0.125 gives 12, and 0.70 gives 63 and not 70.
int AdManager::CalculateConversionValue(double revenue) {
    // The quotient goes through single precision before flooring, so 0.29 / 0.01 (28.999999999999996 in
    // double precision) makes 29.
    float cents = static_cast<float>(revenue / 0.01);
    return std::min(63, static_cast<int>(std::floor(cents)));
}

void AdManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info) {
    double before = TotalRevenue();
    double after = before + info.revenue;
    // Reports only when the total crosses into a higher value. From 0.018, a payment of 0.004
    // makes 0.022 and sends 2, while 0.001 makes 0.019 and sends nothing. Once 63 is reached, no
    // further update goes out.
    if (CalculateConversionValue(after) > CalculateConversionValue(before))
        AttributionManager::UpdateConversionValue(CalculateConversionValue(after));
    // Saved after every payment, reported or not, so that fractions below 0.01 still add up across
    // sessions.
    SetTotalRevenue(after);
    engine::Log::Info("Received impression data - {} - {} - {}", info.revenue, adUnitId,
                      info.networkPlacement);
}

// Interstitials must be set up before rewarded ads. Both check the same _fullScreenHandlers flag
// and only InitializeRewardedAds sets it, so in the other order the interstitial handlers would
// never be added.
void AdManager::LoadAds() {
    InitializeBannerAds(false);
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdManager::InitializeBannerAds(bool retry) {
    sdk::AdService& ads = sdk::Services::Ads();
    ads.CreateBanner(bannerAdUnitId, sdk::BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor(bannerAdUnitId, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The banner is created and coloured on each call, but its handlers are added once at most,
    // and not at all on a retry.
    if (retry || _bannerHandlers) return;
    _bannerHandlers = true;
    ads.banner.loaded.Add(this, &AdManager::OnBannerAdLoadedEvent);
    ads.banner.loadFailed.Add(this, &AdManager::OnBannerAdLoadFailedEvent);
    ads.banner.clicked.Add(this, &AdManager::OnBannerAdClickedEvent);
    ads.banner.revenuePaid.Add(this, &AdManager::OnBannerAdRevenuePaidEvent);
    ads.banner.expanded.Add(this, &AdManager::OnBannerAdExpandedEvent);
    ads.banner.collapsed.Add(this, &AdManager::OnBannerAdCollapsedEvent);
}

void AdManager::InitializeInterstitialAds() {
    // Reads the flag without setting it, which leaves InitializeRewardedAds free to add its own
    // handlers next.
    if (!_fullScreenHandlers) {
        sdk::AdService& ads = sdk::Services::Ads();
        ads.interstitial.loaded.Add(this, &AdManager::OnInterstitialLoadedEvent);
        ads.interstitial.loadFailed.Add(this, &AdManager::OnInterstitialLoadFailedEvent);
        ads.interstitial.displayed.Add(this, &AdManager::OnInterstitialDisplayedEvent);
        ads.interstitial.clicked.Add(this, &AdManager::OnInterstitialClickedEvent);
        ads.interstitial.hidden.Add(this, &AdManager::OnInterstitialHiddenEvent);
        ads.interstitial.displayFailed.Add(this, &AdManager::OnInterstitialAdFailedToDisplayEvent);
    }
    LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
    if (!_fullScreenHandlers) {
        _fullScreenHandlers = true;
        sdk::AdService& ads = sdk::Services::Ads();
        ads.rewarded.loaded.Add(this, &AdManager::OnRewardedAdLoadedEvent);
        ads.rewarded.loadFailed.Add(this, &AdManager::OnRewardedAdLoadFailedEvent);
        ads.rewarded.displayed.Add(this, &AdManager::OnRewardedAdDisplayedEvent);
        ads.rewarded.clicked.Add(this, &AdManager::OnRewardedAdClickedEvent);
        ads.rewarded.revenuePaid.Add(this, &AdManager::OnRewardedAdRevenuePaidEvent);
        ads.rewarded.hidden.Add(this, &AdManager::OnRewardedAdHiddenEvent);
        ads.rewarded.displayFailed.Add(this, &AdManager::OnRewardedAdFailedToDisplayEvent);
        ads.rewarded.receivedReward.Add(this, &AdManager::OnRewardedAdReceivedRewardEvent);
    }
    LoadRewardedAd();
}

void AdManager::ToggleBanner(bool show) {
    if (show)
        sdk::Services::Ads().ShowBanner(bannerAdUnitId);
    else
        sdk::Services::Ads().HideBanner(bannerAdUnitId);
}

// InitializeBannerAds is the one place here that creates a banner, so it has to run again before a
// destroyed one can return.
void AdManager::DestroyBanner() {
    sdk::Services::Ads().DestroyBanner(bannerAdUnitId);
}

void AdManager::LoadInterstitial() {
    sdk::Services::Ads().LoadInterstitial(interstitialAdUnitId);
}

void AdManager::LoadRewardedAd() {
    // Set before the request so that a result arriving during the call can still clear it. The
    // loaded and load-failed handlers are what clear it.
    _rewardedLoading = true;
    sdk::Services::Ads().LoadRewardedAd(rewardedAdUnitId);
}

// Shows an ad only if one is ready, the level is high enough and enough time has passed. Without a
// ready ad it asks for one and shows nothing this time. The caller is not told which of these
// happened.
void AdManager::ShowInterstitial() {
    sdk::AdService& ads = sdk::Services::Ads();
    if (!ads.IsInterstitialReady(interstitialAdUnitId)) {
        LoadInterstitial();
        return;
    }
    const AdData& data = Data();
    // Both limits are inclusive: with a level limit of 3 and a timer of 30, level 3 at 30 seconds
    // shows an ad, while level 2 never does.
    if (GameManager::DisplayedLevel() >= data.ShowInterstitialAfterLevel &&
        _interstitialTimer >= static_cast<float>(data.InterstitialTimer)) {
        // Game time stays stopped until the hidden or the display-failed handler sets it back to
        // 1.
        engine::Time::timeScale = 0.0f;
        GAEventManager::ReportInterstitialAdPlayed();
        ads.ShowInterstitial(interstitialAdUnitId);
    }
}

void AdManager::ShowRewardedVideo(std::function<void()> onAdClose, std::function<void()>) {
    sdk::AdService& ads = sdk::Services::Ads();
    // With no ad ready the call ends here: game time runs on and onAdClose is neither kept nor
    // run.
    if (!ads.IsRewardedAdReady(rewardedAdUnitId)) return;
    engine::Time::timeScale = 0.0f;
    _interstitialTimer = 0.0f;
    // Cleared for each ad, or a reward earned in the previous one would also pay out for this one.
    // The flag and the action are both in place before the ad is shown, because its events use
    // them.
    _rewardedVideoRewarded = false;
    _rewardedVideoCloseAction = std::move(onAdClose);
    GAEventManager::ReportRewardedAdPlayed();
    ads.ShowRewardedAd(rewardedAdUnitId);
}

bool AdManager::IsRewardedVideoReady() const {
    // The service is not asked before InitializeSDK has run.
    return _sdkStarted && sdk::Services::Ads().IsRewardedAdReady(rewardedAdUnitId);
}

void AdManager::RequestRewardedVideo() {
    // Skips the request while one is under way or an ad is waiting. After a failed load the
    // loading flag is off, so a request here goes out at once and does not wait for the planned
    // retry.
    if (PrivacyPromptClosed && !_rewardedLoading && !IsRewardedVideoReady()) LoadRewardedAd();
}

// Plans another load after a delay that doubles with each failure: 2, 4, 8, 16, 32, 64, and then
// 64 each time. Interstitial and rewarded loads share the counter, so failures of either lengthen
// the wait for both.
void AdManager::RetryLater(const std::string& operation, std::function<void()> load) {
    ++_retryAttempt;
    float delay = std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, _retryAttempt)));
    Invoke(operation, delay, std::move(load));
}

void AdManager::OnInterstitialLoadedEvent(const std::string&, const sdk::AdInfo&) {
    // Also shortens the wait for rewarded ads, since the counter is shared: the next failure of
    // either kind waits 2 again.
    _retryAttempt = 0;
}

void AdManager::OnInterstitialLoadFailedEvent(const std::string&, const sdk::AdError&) {
    RetryLater("LoadInterstitial", [this] { LoadInterstitial(); });
}

void AdManager::OnInterstitialDisplayedEvent(const std::string&, const sdk::AdInfo& info) {
    AdEvent(sdk::AdAction::Show, sdk::AdType::Interstitial, info);
}

void AdManager::OnInterstitialClickedEvent(const std::string&, const sdk::AdInfo& info) {
    AdEvent(sdk::AdAction::Clicked, sdk::AdType::Interstitial, info);
}

// The gap to the next interstitial is counted from the close of this one, and its replacement is
// requested straight away.
void AdManager::OnInterstitialHiddenEvent(const std::string&, const sdk::AdInfo&) {
    engine::Time::timeScale = 1.0f;
    _interstitialTimer = 0.0f;
    LoadInterstitial();
}

// Undoes the stop of game time, because an ad that never appeared sends no close to do it. The
// interstitial timer is left as it was, so the next ShowInterstitial can try again as soon as an
// ad is ready.
void AdManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const sdk::AdError&,
                                                     const sdk::AdInfo& info) {
    LoadInterstitial();
    engine::Time::timeScale = 1.0f;
    AdEvent(sdk::AdAction::FailedShow, sdk::AdType::Interstitial, info);
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const sdk::AdInfo&) {
    _rewardedLoading = false;
    _retryAttempt = 0;
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string&, const sdk::AdError&) {
    _rewardedLoading = false;
    RetryLater("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

// Nothing is reported here; for rewarded ads the Show event is sent when the ad is hidden.
void AdManager::OnRewardedAdDisplayedEvent(const std::string&, const sdk::AdInfo&) {}

void AdManager::OnRewardedAdClickedEvent(const std::string&, const sdk::AdInfo& info) {
    AdEvent(sdk::AdAction::Clicked, sdk::AdType::RewardedVideo, info);
}

// OnAdRevenuePaidEvent is added to the same event and does the counting. Adding the revenue here
// as well would count it twice.
void AdManager::OnRewardedAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}

// Only notes that the reward was earned. The caller's action waits until the ad is hidden, so it
// does not run behind the ad.
void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::AdReward&,
                                                const sdk::AdInfo& info) {
    _interstitialTimer = 0.0f;
    _rewardedVideoRewarded = true;
    AdEvent(sdk::AdAction::RewardReceived, sdk::AdType::RewardedVideo, info);
}

void AdManager::OnRewardedAdHiddenEvent(const std::string&, const sdk::AdInfo& info) {
    // Taken before running: the action may show another rewarded ad, which stores its own.
    std::function<void()> close = std::move(_rewardedVideoCloseAction);
    _rewardedVideoCloseAction = nullptr;
    _interstitialTimer = 0.0f;
    // Before the action, so a time it sets (a revive's hold until the next touch) is the one that holds.
    engine::Time::timeScale = 1.0f;
    // An ad closed before its reward event arrived drops the action without running it.
    if (close && _rewardedVideoRewarded) close();
    // Comes after the action, so the action still finds the state the closed ad left, and the next
    // ad is requested even when no reward was earned.
    LoadRewardedAd();
    AdEvent(sdk::AdAction::Show, sdk::AdType::RewardedVideo, info);
}

// The caller's action is not run, as nothing was watched; the next ShowRewardedVideo that finds an
// ad replaces it. Unlike a failed interstitial, this also restarts the interstitial timer.
void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::AdError&,
                                                 const sdk::AdInfo& info) {
    _interstitialTimer = 0.0f;
    engine::Time::timeScale = 1.0f;
    LoadRewardedAd();
    AdEvent(sdk::AdAction::FailedShow, sdk::AdType::RewardedVideo, info);
}

void AdManager::OnBannerAdLoadedEvent(const std::string&, const sdk::AdInfo&) {}
void AdManager::OnBannerAdLoadFailedEvent(const std::string&, const sdk::AdError&) {}
void AdManager::OnBannerAdClickedEvent(const std::string&, const sdk::AdInfo&) {}
// Banner revenue is already added to the total by OnAdRevenuePaidEvent, which InitializeSDK
// attaches to the same event.
void AdManager::OnBannerAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}
void AdManager::OnBannerAdExpandedEvent(const std::string&, const sdk::AdInfo&) {}
void AdManager::OnBannerAdCollapsedEvent(const std::string&, const sdk::AdInfo&) {}
