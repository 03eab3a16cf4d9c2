#pragma once
// The game's one way to the progress analytics service: level progression events, the counted design
// events of ads, upgrades, skins and duels, the execution offers, and the remote configuration. Wholly
// static; its only state is running counters in the preference store, which only grow.

#include <optional>
#include <string>
#include <string_view>

class GAEventManager {
  public:
    GAEventManager() = delete;

    static constexpr const char* PREFS_INTERSTITIAL_AD_COUNTER = "InterstitialAdCounter";
    static constexpr const char* PREFS_REWARDED_AD_COUNTER = "RewardedAdCounter";
    static constexpr const char* PREFS_HEALTH_COUNTER = "HealthCounter";
    static constexpr const char* PREFS_HEALTH_AD_COUNTER = "HealthAdCounter";
    static constexpr const char* PREFS_OFFLINE_INCOME_COUNTER = "OICounter";
    static constexpr const char* PREFS_OFFLINE_INCOME_AD_COUNTER = "OIAdCounter";
    static constexpr const char* PREFS_SKIN_COUNTER = "SkinCounter";
    static constexpr const char* PREFS_SKIN_AD_COUNTER = "SkinAdCounter";
    static constexpr const char* PREFS_PVP_GAMES_PLAYED = "PVPGamesPlayed";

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

    // Each sends its prefix and the counter's new value. The by-ad ones then run the plain one, so the
    // "_Total." counts count upgrades and skins however they were paid for.
    static int HealthCounter();
    static int HealthAdCounter();
    static int OfflineIncomeCounter();
    static int OfflineIncomeAdCounter();
    static int SkinCounter();
    static int SkinAdCounter();
    static int PVPGamesPlayed();
    static void ReportHealthUpgraded();             // "Health_Total."
    static void ReportHealthUpgradedByAd();         // "Health_RV.", then Health_Total
    static void ReportOfflineIncomeUpgraded();      // "OfflineIncome_Total."
    static void ReportOfflineIncomeUpgradedByAd();  // "OfflineIncome_RV.", then OfflineIncome_Total
    static void ReportSkinUnlocked();               // "Skin_Total."
    static void ReportSkinUnlockedByAd();           // "Skin_RV.", then Skin_Total
    static void PVPGameStarted();                   // "PVP_Games_Played_"

    // Uncounted: "Execution_" + number + ".True" (unlocked by an ad) or ".False" (offer skipped).
    static void ReportExecutionUnlocked(int number, bool unlocked);
    // "Sword_Total." + the number of unlocked swords.
    static void ReportSwordUnlocked(int unlockedSwords);
};
