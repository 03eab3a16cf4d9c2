/*
 * Checks how level, advertisement and remote configuration data pass through GAEventManager's
 * static calls. The event tests send through the manager and then read back, in order, what the
 * test world's analytics service recorded. Level events take their number from the level counters
 * at the moment of sending, while advertisement events take theirs from counters kept in the
 * preferences. Remote values go the other way: the service supplies text, and the manager turns it
 * into an integer or throws.
 */
#include "FlowTestSupport.h"

#include "game/Scripts/Managers/GAEventManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Vantora::UI::LevelManager;

TEST(GAEventManager, TheProgressionNameHasAtLeastThreeDigits) {
    struct Case {
        int level;
        const char* name;
    };
    // Three digits are a minimum width, not a fixed one: 42 is padded to 042, while 1000 keeps all
    // four digits.
    for (const Case c : {Case{1, "Level_001"}, Case{7, "Level_007"}, Case{42, "Level_042"},
                         Case{999, "Level_999"}, Case{1000, "Level_1000"}, Case{1234, "Level_1234"}})
        EXPECT_EQ(GAEventManager::ProgressionName(c.level), c.name);
}

TEST(GAEventManager, LevelEventsCarryTheDisplayedLevelWhenSent) {
    test::FlowWorld flow;
    LevelManager::CurrentTutorialLevel() = 9;
    GAEventManager::LevelStarted();
    // The counters change between the events to show that nothing is remembered from the start.
    // The displayed level is the tutorial counter plus the level counter minus one, so 4 and 997
    // give 1000, and the earlier 9 with a level counter of 1 gives 9.
    LevelManager::CurrentTutorialLevel() = 4;
    LevelManager::CurrentLevel() = 997;
    GAEventManager::LevelFailed();
    GAEventManager::LevelComplete();
    std::vector<std::string> got;
    // The first parameter of a progression event holds its status as a string, and the event name
    // holds the level. Other kinds are skipped so that they cannot shift the expected list.
    for (const auto& e : flow.services.GameAnalytics().Events())
        if (e.kind == "progression") got.push_back(std::get<std::string>(e.params[0].value) + " " + e.name);
    EXPECT_EQ(got, (std::vector<std::string>{"Start Level_009", "Fail Level_1000", "Complete Level_1000"}));
}

TEST(GAEventManager, CountedAdEventsKeepCountingAcrossRuns) {
    test::FlowWorld flow;
    GAEventManager::ReportInterstitialAdPlayed();
    GAEventManager::ReportRewardedAdPlayed();
    GAEventManager::ReportRewardedAdPlayed();
    // A new run reads the counters back from the store.
    GAEventManager::ReportInterstitialAdPlayed();
    std::vector<std::string> got;
    for (const auto& e : flow.services.GameAnalytics().Events())
        if (e.kind == "design") got.push_back(e.name);
    // The number after the dot is the count including the event being sent, so the first one is 1.
    // The two kinds count separately: two rewarded ads in between do not disturb the
    // interstitial's step from 1 to 2.
    EXPECT_EQ(got, (std::vector<std::string>{"InterstitialAd_Total.1", "RewardedVideo_Total.1",
                                             "RewardedVideo_Total.2", "InterstitialAd_Total.2"}));
    EXPECT_EQ(engine::Prefs::GetInt(GAEventManager::PREFS_INTERSTITIAL_AD_COUNTER), 2);
    EXPECT_EQ(engine::Prefs::GetInt(GAEventManager::PREFS_REWARDED_AD_COUNTER), 2);
}

TEST(GAEventManager, RemoteValuesParseAsWholeDecimalIntegersOrFail) {
    struct Case {
        const char* text;
        bool parses;
        int value;
    };
    // The whole text must be a number, so a leading space, a trailing letter or a fraction fails
    // instead of giving 3. The last row does not fit a 32-bit int and must fail rather than wrap.
    for (const Case c : {Case{"3", true, 3}, Case{"0", true, 0}, Case{"-2", true, -2}, Case{"12", true, 12},
                         Case{"", false, 0}, Case{"two", false, 0}, Case{"3.5", false, 0},
                         Case{" 3", false, 0}, Case{"3x", false, 0}, Case{"99999999999", false, 0}}) {
        SCOPED_TRACE(c.text);
        auto parsed = GAEventManager::ParseInt(c.text);
        // Rows that fail expect 0 through value_or, the same value as the valid text "0", so only
        // has_value tells the two apart.
        EXPECT_EQ(parsed.has_value(), c.parses);
        EXPECT_EQ(parsed.value_or(0), c.value);
    }
}

TEST(GAEventManager, GetRemoteConfigFailsOnAnAbsentOrMalformedKey) {
    test::FlowWorld flow;
    flow.services.GameAnalytics().SetRemoteValue("dpvp", "3");
    flow.services.GameAnalytics().SetRemoteValue("bad", "three");
    flow.services.GameAnalytics().MakeRemoteConfigsReady();
    flow.Frames(2);
    EXPECT_TRUE(GAEventManager::RemoteConfigsReady());
    EXPECT_EQ(GAEventManager::GetRemoteConfig("dpvp"), 3);
    // A malformed value and an absent key throw the same type, so a caller can handle both with
    // one catch and never mistakes either for a configured number.
    EXPECT_THROW(GAEventManager::GetRemoteConfig("bad"), std::runtime_error);
    EXPECT_THROW(GAEventManager::GetRemoteConfig("absent"), std::runtime_error);
}

}  // namespace
