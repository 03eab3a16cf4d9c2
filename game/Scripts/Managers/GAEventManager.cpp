/*
 * Sends level, ad, upgrade and unlock events to progress analytics and reads whole numbers from
 * its remote configuration. Level events are named after the displayed level at the moment of the
 * call. The counted reports go through one helper, which raises a saved counter and puts the new
 * value into the event's name, so the counts carry on across app runs.
 */
#include "game/Scripts/Managers/GAEventManager.h"

#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/GameManager.h"
#include "sdk/Services.h"
#include "sdk/analytics/ProgressAnalyticsService.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

namespace {

// The level is read here and not passed in, so a report made after the displayed level has moved
// on would name the wrong one.
void Progression(sdk::ProgressionStatus status) {
    sdk::Services::ProgressAnalytics().AddProgressionEvent(
        status, GAEventManager::ProgressionName(GameManager::DisplayedLevel()));
}

// Raise the counter, read it back, send the prefix with the stored value.
void CountedDesignEvent(const char* key, const char* prefix) {
    // Raised before sending, so the first health upgrade sends "Health_Total.1", not 0.
    engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) + 1);
    sdk::Services::ProgressAnalytics().AddDesignEvent(prefix + std::to_string(engine::Prefs::GetInt(key, 0)));
}

}  // namespace

void GAEventManager::Initialize() {
    sdk::Services::ProgressAnalytics().Initialize();
    sdk::Services::ProgressAnalytics().LinkAdImpressions(sdk::Services::Ads());
}

bool GAEventManager::RemoteConfigsReady() {
    return sdk::Services::ProgressAnalytics().IsRemoteConfigsReady();
}

std::optional<int> GAEventManager::ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: "12" and "-3" pass, while "12a" stops short of the end,
    // and " 12", "+12" and values too large for an int fail as well.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// There is no fallback value: a missing key and a text that is not an integer both throw, so a
// caller that can go on without the setting has to catch.
int GAEventManager::GetRemoteConfig(const std::string& name) {
    std::optional<std::string> text = sdk::Services::ProgressAnalytics().GetRemoteConfigsValueAsString(name);
    if (!text)
        throw std::runtime_error("[ProgressAnalytics] remote configuration has no key \"" + name + "\"");
    std::optional<int> value = ParseInt(*text);
    if (!value)
        throw std::runtime_error("[ProgressAnalytics] remote value \"" + name + "\" is not an integer: \"" +
                                 *text + "\"");
    return *value;
}

std::string GAEventManager::ProgressionName(int level) {
    // Padded to at least three digits: 7 gives "Level_007", and 1234 stays whole as "Level_1234".
    return fmt::format("Level_{:03d}", level);
}

void GAEventManager::LevelStarted() {
    Progression(sdk::ProgressionStatus::Start);
}
void GAEventManager::LevelComplete() {
    Progression(sdk::ProgressionStatus::Complete);
}
void GAEventManager::LevelFailed() {
    Progression(sdk::ProgressionStatus::Fail);
}

int GAEventManager::InterstitialAdCounter() {
    return engine::Prefs::GetInt(PREFS_INTERSTITIAL_AD_COUNTER, 0);
}
int GAEventManager::RewardedAdCounter() {
    return engine::Prefs::GetInt(PREFS_REWARDED_AD_COUNTER, 0);
}

void GAEventManager::ReportInterstitialAdPlayed() {
    CountedDesignEvent(PREFS_INTERSTITIAL_AD_COUNTER, "InterstitialAd_Total.");
}

void GAEventManager::ReportRewardedAdPlayed() {
    CountedDesignEvent(PREFS_REWARDED_AD_COUNTER, "RewardedVideo_Total.");
}

int GAEventManager::HealthCounter() {
    return engine::Prefs::GetInt(PREFS_HEALTH_COUNTER, 0);
}
int GAEventManager::HealthAdCounter() {
    return engine::Prefs::GetInt(PREFS_HEALTH_AD_COUNTER, 0);
}
int GAEventManager::OfflineIncomeCounter() {
    return engine::Prefs::GetInt(PREFS_OFFLINE_INCOME_COUNTER, 0);
}
int GAEventManager::OfflineIncomeAdCounter() {
    return engine::Prefs::GetInt(PREFS_OFFLINE_INCOME_AD_COUNTER, 0);
}
int GAEventManager::SkinCounter() {
    return engine::Prefs::GetInt(PREFS_SKIN_COUNTER, 0);
}
int GAEventManager::SkinAdCounter() {
    return engine::Prefs::GetInt(PREFS_SKIN_AD_COUNTER, 0);
}
int GAEventManager::PVPGamesPlayed() {
    return engine::Prefs::GetInt(PREFS_PVP_GAMES_PLAYED, 0);
}

void GAEventManager::ReportHealthUpgraded() {
    CountedDesignEvent(PREFS_HEALTH_COUNTER, "Health_Total.");
}
// Sends two events, the ad count and then the total: with counters at 2 and 5 these are
// "Health_RV.3" and "Health_Total.6". Calling ReportHealthUpgraded as well would count the upgrade
// twice.
void GAEventManager::ReportHealthUpgradedByAd() {
    CountedDesignEvent(PREFS_HEALTH_AD_COUNTER, "Health_RV.");
    ReportHealthUpgraded();
}
void GAEventManager::ReportOfflineIncomeUpgraded() {
    CountedDesignEvent(PREFS_OFFLINE_INCOME_COUNTER, "OfflineIncome_Total.");
}
// Covers the total too, so an upgrade paid by an ad needs this call alone.
void GAEventManager::ReportOfflineIncomeUpgradedByAd() {
    CountedDesignEvent(PREFS_OFFLINE_INCOME_AD_COUNTER, "OfflineIncome_RV.");
    ReportOfflineIncomeUpgraded();
}
void GAEventManager::ReportSkinUnlocked() {
    CountedDesignEvent(PREFS_SKIN_COUNTER, "Skin_Total.");
}
// As with the other ad variants, the total is raised here as well.
void GAEventManager::ReportSkinUnlockedByAd() {
    CountedDesignEvent(PREFS_SKIN_AD_COUNTER, "Skin_RV.");
    ReportSkinUnlocked();
}
void GAEventManager::PVPGameStarted() {
    // This prefix ends in an underscore, so the fourth game sends "PVP_Games_Played_4", with no
    // dot before the count.
    CountedDesignEvent(PREFS_PVP_GAMES_PLAYED, "PVP_Games_Played_");
}

// No counter is kept: the number is the offered move's, and a skipped offer for move 4 sends
// "Execution_4.False".
void GAEventManager::ReportExecutionUnlocked(int number, bool unlocked) {
    sdk::Services::ProgressAnalytics().AddDesignEvent("Execution_" + std::to_string(number) +
                                                      (unlocked ? ".True" : ".False"));
}

// The caller supplies the total and nothing is saved, so a repeated call sends the same number
// again.
void GAEventManager::ReportSwordUnlocked(int unlockedSwords) {
    sdk::Services::ProgressAnalytics().AddDesignEvent("Sword_Total." + std::to_string(unlockedSwords));
}
