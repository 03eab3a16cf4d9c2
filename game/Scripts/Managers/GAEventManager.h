#pragma once
// The game's one way to the game analytics service: level progression events, the counted ad events, and
// the remote configuration. Wholly static; its only state is running counters in the preference store.
// The other counted design events arrive with the parts that raise them.

#include <optional>
#include <string>
#include <string_view>

class GAEventManager {
  public:
    GAEventManager() = delete;

    static constexpr const char* PREFS_INTERSTITIAL_AD_COUNTER = "InterstitialAdCounter";
    static constexpr const char* PREFS_REWARDED_AD_COUNTER = "RewardedAdCounter";

    // Starts the service and lets it record the revenue of every paid ad impression by itself.
    static void Initialize();

    static bool RemoteConfigsReady();
    // The remote value of `name` as a decimal integer. Throws std::runtime_error when the key is absent
    // or its text is not an integer: callers read only once RemoteConfigsReady is true and stop there.
    static int GetRemoteConfig(const std::string& name);
    // The integer parse the remote values get: an optional '-' and decimal digits, nothing else.
    static std::optional<int> ParseInt(std::string_view text);

    // "Level_" and the displayed level with at least three digits: Level_007, Level_1234.
    static std::string ProgressionName(int level);
    static void LevelStarted();
    static void LevelComplete();
    static void LevelFailed();

    static int InterstitialAdCounter();
    static int RewardedAdCounter();
    // Counts and sends "InterstitialAd_Total." + the new count.
    static void ReportInterstitialAdPlayed();
    // Counts and sends "RewardedVideo_Total." + the new count.
    static void ReportRewardedAdPlayed();
};
