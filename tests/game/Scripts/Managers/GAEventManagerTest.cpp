/*
 * Checks the analytics events GAEventManager sends and the counters it keeps in the preferences,
 * along with its reading of remote configuration values. Reports are plain static calls: a counted
 * one raises its saved counter and sends the new number inside the event's name. The tests
 * therefore compare the recorded events in order and often the stored value as well. Remote values
 * are set first and then marked ready, and a reader has to wait for that mark before asking. A
 * value that is absent or malformed throws, which ends the routine that asked.
 */
#include "FlowTestSupport.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace {

using Vantora::UI::LevelManager;

// Three digits are a minimum and not a fixed width: 7 is padded to 007, while 1000 keeps its four
// digits.
TEST(GAEventManager, TheProgressionNameHasAtLeastThreeDigits) {
    struct Case {
        int level;
        const char* name;
    };
    for (const Case c : {Case{1, "Level_001"}, Case{7, "Level_007"}, Case{42, "Level_042"},
                         Case{999, "Level_999"}, Case{1000, "Level_1000"}, Case{1234, "Level_1234"}})
        EXPECT_EQ(GAEventManager::ProgressionName(c.level), c.name);
}

TEST(GAEventManager, LevelEventsCarryTheDisplayedLevelWhenSent) {
    test::FlowWorld flow;
    // The displayed level is made from two numbers. Here 9 shows as 9, and further down 4 together
    // with 997 shows as 1000, which neither number gives alone.
    LevelManager::CurrentTutorialLevel() = 9;
    GAEventManager::LevelStarted();
    // Changing the level after the start event must not alter it: each event takes the level at
    // the moment it is sent.
    LevelManager::CurrentTutorialLevel() = 4;
    LevelManager::CurrentLevel() = 997;
    GAEventManager::LevelFailed();
    GAEventManager::LevelComplete();
    std::vector<std::string> got;
    for (const auto& e : flow.services.ProgressAnalytics().Events())
        if (e.kind == "progression") got.push_back(std::get<std::string>(e.params[0].value) + " " + e.name);
    EXPECT_EQ(got, (std::vector<std::string>{"Start Level_009", "Fail Level_1000", "Complete Level_1000"}));
}

// The two kinds are interleaved to show that each has its own count. The number sent is the count
// after raising it, so the first event of a kind ends in 1.
TEST(GAEventManager, CountedAdEventsKeepCountingAcrossRuns) {
    test::FlowWorld flow;
    GAEventManager::ReportInterstitialAdPlayed();
    GAEventManager::ReportRewardedAdPlayed();
    GAEventManager::ReportRewardedAdPlayed();
    // A new run reads the counters back from the store.
    GAEventManager::ReportInterstitialAdPlayed();
    std::vector<std::string> got;
    for (const auto& e : flow.services.ProgressAnalytics().Events())
        if (e.kind == "design") got.push_back(e.name);
    EXPECT_EQ(got, (std::vector<std::string>{"InterstitialAd_Total.1", "RewardedVideo_Total.1",
                                             "RewardedVideo_Total.2", "InterstitialAd_Total.2"}));
    EXPECT_EQ(engine::Prefs::GetInt(GAEventManager::PREFS_INTERSTITIAL_AD_COUNTER), 2);
    EXPECT_EQ(engine::Prefs::GetInt(GAEventManager::PREFS_REWARDED_AD_COUNTER), 2);
}

// Returns only the names, in the order sent, since the number or flag is part of the name.
std::vector<std::string> DesignEvents(test::FlowWorld& flow) {
    std::vector<std::string> got;
    for (const auto& e : flow.services.ProgressAnalytics().Events())
        if (e.kind == "design") got.push_back(e.name);
    return got;
}

// An upgrade paid by an ad raises two counters and sends two events, the "RV" one first and then
// the total that it shares with the plain upgrade. Execution and sword events carry the caller's
// own number, so the same report gives the same name the second time.
TEST(GAEventManager, EveryDesignEventOfTheCatalogueOnAFreshDeviceAndTheNextTime) {
    struct Case {
        const char* what;
        std::function<void()> report;
        std::vector<std::string> first, second;
    };
    const std::vector<Case> cases = {
        {"interstitial",
         GAEventManager::ReportInterstitialAdPlayed,
         {"InterstitialAd_Total.1"},
         {"InterstitialAd_Total.2"}},
        {"rewarded",
         GAEventManager::ReportRewardedAdPlayed,
         {"RewardedVideo_Total.1"},
         {"RewardedVideo_Total.2"}},
        {"health", GAEventManager::ReportHealthUpgraded, {"Health_Total.1"}, {"Health_Total.2"}},
        {"health by ad",
         GAEventManager::ReportHealthUpgradedByAd,
         {"Health_RV.1", "Health_Total.1"},
         {"Health_RV.2", "Health_Total.2"}},
        {"offline income",
         GAEventManager::ReportOfflineIncomeUpgraded,
         {"OfflineIncome_Total.1"},
         {"OfflineIncome_Total.2"}},
        {"offline income by ad",
         GAEventManager::ReportOfflineIncomeUpgradedByAd,
         {"OfflineIncome_RV.1", "OfflineIncome_Total.1"},
         {"OfflineIncome_RV.2", "OfflineIncome_Total.2"}},
        {"skin", GAEventManager::ReportSkinUnlocked, {"Skin_Total.1"}, {"Skin_Total.2"}},
        {"skin by ad",
         GAEventManager::ReportSkinUnlockedByAd,
         {"Skin_RV.1", "Skin_Total.1"},
         {"Skin_RV.2", "Skin_Total.2"}},
        {"duel", GAEventManager::PVPGameStarted, {"PVP_Games_Played_1"}, {"PVP_Games_Played_2"}},
        {"execution unlocked",
         [] { GAEventManager::ReportExecutionUnlocked(4, true); },
         {"Execution_4.True"},
         {"Execution_4.True"}},
        {"execution skipped",
         [] { GAEventManager::ReportExecutionUnlocked(2, false); },
         {"Execution_2.False"},
         {"Execution_2.False"}},
        {"swords", [] { GAEventManager::ReportSwordUnlocked(3); }, {"Sword_Total.3"}, {"Sword_Total.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs empty counters: "health by ad" expects Health_Total.1 although the case
        // before it has already raised that total to 2.
        test::FlowWorld flow;
        c.report();
        EXPECT_EQ(DesignEvents(flow), c.first);
        c.report();
        // The recorder keeps everything since the start of the case, so the second check expects
        // both lists, one after the other.
        std::vector<std::string> both = c.first;
        both.insert(both.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(DesignEvents(flow), both);
    }
}

// Health is raised by one ad upgrade and one plain one, giving 2 in all and 1 by ad; skins by one
// and two, giving 3 and 1. The two ad counters stay at 0, because an upgrade by ad does not count
// as a rewarded ad played. The keys are spelled out since saved counts are found by them: under a
// changed key a player's count would begin again.
TEST(GAEventManager, EachCounterHasItsOwnKeyAndOnlyItsOperationsRaiseIt) {
    test::FlowWorld flow;
    GAEventManager::ReportHealthUpgradedByAd();
    GAEventManager::ReportHealthUpgraded();
    GAEventManager::ReportOfflineIncomeUpgradedByAd();
    GAEventManager::ReportSkinUnlockedByAd();
    GAEventManager::ReportSkinUnlocked();
    GAEventManager::ReportSkinUnlocked();
    GAEventManager::PVPGameStarted();
    GAEventManager::ReportExecutionUnlocked(1, true);
    GAEventManager::ReportSwordUnlocked(5);
    struct Case {
        const char* key;
        int (*property)();
        int value;
    };
    for (const Case c : {Case{"InterstitialAdCounter", GAEventManager::InterstitialAdCounter, 0},
                         Case{"RewardedAdCounter", GAEventManager::RewardedAdCounter, 0},
                         Case{"HealthCounter", GAEventManager::HealthCounter, 2},
                         Case{"HealthAdCounter", GAEventManager::HealthAdCounter, 1},
                         Case{"OICounter", GAEventManager::OfflineIncomeCounter, 1},
                         Case{"OIAdCounter", GAEventManager::OfflineIncomeAdCounter, 1},
                         Case{"SkinCounter", GAEventManager::SkinCounter, 3},
                         Case{"SkinAdCounter", GAEventManager::SkinAdCounter, 1},
                         Case{"PVPGamesPlayed", GAEventManager::PVPGamesPlayed, 1}}) {
        SCOPED_TRACE(c.key);
        // Reads the stored key directly and then through the accessor, so that a pair wired to the
        // wrong key is found.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, 0), c.value);
        EXPECT_EQ(c.property(), c.value);
    }
    EXPECT_EQ(DesignEvents(flow).back(), "Sword_Total.5") << "the sword event counts nothing of its own";
}

// Unlike the test above that only calls the report again, each run here opens the file afresh, so
// a count can carry on only if it was really saved. The third run raises both health counters to
// 1, and the fourth, a plain upgrade, takes the total alone to 2.
TEST(GAEventManager, CountersCarryOnAfterTheAppReopensItsPreferenceFile) {
    test::TempFolder folder;
    struct Run {
        std::function<void()> report;
        std::vector<std::string> sent;
    };
    const std::vector<Run> runs = {
        {GAEventManager::ReportInterstitialAdPlayed, {"InterstitialAd_Total.1"}},
        {GAEventManager::ReportInterstitialAdPlayed, {"InterstitialAd_Total.2"}},
        {GAEventManager::ReportHealthUpgradedByAd, {"Health_RV.1", "Health_Total.1"}},
        {GAEventManager::ReportHealthUpgraded, {"Health_Total.2"}}};
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(fmt::format("run {}", i + 1));
        test::FlowWorld flow;  // a fresh process: nothing kept but the file
        engine::PreferenceStore store(folder / "prefs.db");
        // From here the counters are read from and saved to the file.
        engine::Prefs::Install(&store);
        runs[i].report();
        // The store is destroyed at the end of this turn, before the world, so the preferences
        // must let go of its address first.
        engine::Prefs::Install(nullptr);
        EXPECT_EQ(DesignEvents(flow), runs[i].sent);
    }
}

TEST(GAEventManager, AFailedRemoteReadEndsOnlyTheRoutineThatAsked) {
    // Its two routines show how far a failure reaches: Read may end with an exception, while Count
    // has to go on. The starting value of -1 stands for whatever a caller had before it asked.
    struct Reader : engine::Behaviour {
        int value = -1;
        int frames = 0;
        bool after = false;
        // The key is taken by value, because the routine goes on after the call has returned and a
        // reference to the temporary string would no longer be valid.
        engine::Routine Read(std::string key) {
            co_await engine::Until([] { return GAEventManager::RemoteConfigsReady(); });
            value = GAEventManager::GetRemoteConfig(key);
            // Reached only if the read did not throw, so it tells whether the routine got past it.
            after = true;
        }
        engine::Routine Count() {
            for (;;) {
                ++frames;
                co_await engine::NextFrame();
            }
        }
    };
    test::FlowWorld flow;
    engine::LogCapture log;
    flow.services.ProgressAnalytics().SetRemoteValue("bad", "three");
    Reader* reader = flow.Make<Reader>("Reader");
    engine::RoutineHandle absent = reader->StartRoutine(reader->Read("absent"));
    engine::RoutineHandle bad = reader->StartRoutine(reader->Read("bad"));
    reader->StartRoutine(reader->Count());
    // Both readers are still waiting during these two frames, as the configuration is not yet
    // ready.
    flow.Frames(2);
    flow.services.ProgressAnalytics().MakeRemoteConfigsReady();
    flow.Frames(3);
    EXPECT_FALSE(absent.IsRunning());
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_FALSE(reader->after);
    EXPECT_EQ(reader->value, -1) << "the caller keeps what it had";
    // Two and three frames were stepped, so at least 5 means that the counting routine did not
    // miss a frame when the others failed.
    EXPECT_GE(reader->frames, 5) << "the behaviour's other routine goes on";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "remote configuration has no key \"absent\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "remote value \"bad\" is not an integer"));
}

// The whole text has to be a number that fits an int. A leading space, a trailing letter or a
// fraction is refused and not cut down to 3, and 99999999999 is refused as too large instead of
// wrapping round.
TEST(GAEventManager, RemoteValuesParseAsWholeDecimalIntegersOrFail) {
    struct Case {
        const char* text;
        bool parses;
        int value;
    };
    for (const Case c : {Case{"3", true, 3}, Case{"0", true, 0}, Case{"-2", true, -2}, Case{"12", true, 12},
                         Case{"", false, 0}, Case{"two", false, 0}, Case{"3.5", false, 0},
                         Case{" 3", false, 0}, Case{"3x", false, 0}, Case{"99999999999", false, 0}}) {
        SCOPED_TRACE(c.text);
        auto parsed = GAEventManager::ParseInt(c.text);
        EXPECT_EQ(parsed.has_value(), c.parses);
        // For text that does not parse, value_or gives the 0 listed in the table.
        EXPECT_EQ(parsed.value_or(0), c.value);
    }
}

// ParseInt reports bad text by an empty result, but GetRemoteConfig throws for it and for a
// missing key alike. A caller outside a routine therefore has to catch the exception itself.
TEST(GAEventManager, GetRemoteConfigFailsOnAnAbsentOrMalformedKey) {
    test::FlowWorld flow;
    flow.services.ProgressAnalytics().SetRemoteValue("dpvp", "3");
    flow.services.ProgressAnalytics().SetRemoteValue("bad", "three");
    flow.services.ProgressAnalytics().MakeRemoteConfigsReady();
    flow.Frames(2);
    EXPECT_TRUE(GAEventManager::RemoteConfigsReady());
    EXPECT_EQ(GAEventManager::GetRemoteConfig("dpvp"), 3);
    EXPECT_THROW(GAEventManager::GetRemoteConfig("bad"), std::runtime_error);
    EXPECT_THROW(GAEventManager::GetRemoteConfig("absent"), std::runtime_error);
}

}  // namespace
