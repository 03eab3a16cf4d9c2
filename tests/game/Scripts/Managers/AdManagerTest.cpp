/*
 * Drives AdManager against a scripted ad service and judges it by the service's call counts, the
 * recorded analytics events and the engine's time scale. A test scripts load or display outcomes
 * first, then starts the SDK or shows an ad, and then steps frames, because the service answers on
 * later frames. The fixture holds one world for its test, while table tests build a further world
 * for each case. Frames run at 60 to the second, so retry waits and the interstitial cool-down are
 * checked by stepping game time.
 */
#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GAEventManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace {

using LoadOutcome = sdk::ScriptedAdService::LoadOutcome;
using Vantora::UI::LevelManager;

// Fields not set here keep AdData's defaults. The two timers used below, 20 and 30, differ so that
// a test can tell from Data() which record is in force.
engine::AssetRef<AdData> Record(int timer, int afterLevel, const char* path) {
    auto data = std::make_shared<AdData>();
    data->InterstitialTimer = timer;
    data->ShowInterstitialAfterLevel = afterLevel;
    return engine::AssetRef<AdData>(std::move(data), path);
}

class AdManagerTest : public ::testing::Test {
  protected:
    // The object stays inactive until adDatas is filled, because AdManager checks its fields on
    // activation. With start false, the caller can script load outcomes before InitializeSDK makes
    // the first requests.
    AdManager& Make(bool start = true) {
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        o->SetActive(false);
        AdManager* ads = o->AddComponent<AdManager>();
        ads->adDatas = {Record(20, 5, "records/A.json"), Record(30, 2, "records/B.json")};
        o->SetActive(true);
        if (start) {
            ads->InitializeSDK();
            flow.Frames(2);
        }
        return *ads;
    }
    sdk::ScriptedAdService& Service() { return flow.services.Ads(); }
    void RemoteAdSet(const std::string& text) {
        flow.services.ProgressAnalytics().SetRemoteValue("ad_set", text);
        flow.services.ProgressAnalytics().MakeRemoteConfigsReady();
        flow.Frames(2);
    }
    // The unit id in the call name limits the count to this unit, so loads of the rewarded unit do
    // not disturb it.
    int Loads(const AdManager& ads) {
        return Service().CallCount("LoadInterstitial:" + ads.interstitialAdUnitId);
    }
    // Joins the event's name and its first parameter, so "Show" with "Interstitial" reads "Show
    // Interstitial". The kind is tested first because std::get throws when the parameter holds
    // something other than a string.
    std::vector<std::string> AdEvents() {
        std::vector<std::string> out;
        for (const auto& e : flow.services.ProgressAnalytics().Events())
            if (e.kind == "ad") out.push_back(e.name + " " + std::get<std::string>(e.params[0].value));
        return out;
    }
    // GoogleTest builds a new fixture for each test, so each one begins with its own world and
    // services.
    test::FlowWorld flow;
};

// Make(false) stops short of InitializeSDK: persistence and the instance must already be settled
// by activation alone, while the loads and the analytics start follow from the call.
TEST_F(AdManagerTest, StartUpLoadsTheAdsStartsAnalyticsAndOnlyThenReportsItself) {
    AdManager& ads = Make(false);
    EXPECT_TRUE(ads.GetGameObject().IsPersistent());
    EXPECT_EQ(AdManager::instance.Get(), &ads);
    ads.InitializeSDK();
    EXPECT_FALSE(ads.PrivacyPromptClosed) << "reported on a later frame, by the service";
    flow.Frames(2);
    EXPECT_TRUE(ads.PrivacyPromptClosed);
    EXPECT_TRUE(flow.services.ProgressAnalytics().IsInitialized());
    const sdk::AdServiceBase::Banner* banner = Service().FindBanner(ads.bannerAdUnitId);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->background, engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(banner->visible) << "shown only when the level flow asks";
    EXPECT_EQ(Loads(ads), 1);
    EXPECT_EQ(Service().CallCount("LoadRewardedAd:" + ads.rewardedAdUnitId), 1);
}

TEST_F(AdManagerTest, ASecondAdServiceObjectRemovesItself) {
    AdManager& first = Make(false);
    // The Ref reads as empty once its object is destroyed, which a plain pointer could not show.
    // The frame that follows gives the removal time to happen.
    engine::Ref<AdManager> second(&Make(false));
    flow.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdManager::instance.Get(), &first);
}

// The banner is made three times, once by InitializeSDK and once by each LoadAds call. Handlers
// must not pile up in the same way: with three on the failure event, one failed load would raise
// the retry count to 3 and triple the wait's exponent.
TEST_F(AdManagerTest, LoadingAgainAfterALostConnectionKeepsOneHandlerPerEvent) {
    AdManager& ads = Make();
    ads.LoadAds();
    ads.LoadAds();
    flow.Frames(2);
    EXPECT_EQ(Service().CallCount("CreateBanner"), 3) << "each load makes the banner again";
    int closes = 0;
    ads.ShowRewardedVideo([&] { ++closes; }, {});
    flow.Frames(2);
    // The load that follows the close fails once.
    Service().ScriptLoads(ads.rewardedAdUnitId, {LoadOutcome::NoFill});
    ASSERT_TRUE(Service().GrantReward());
    ASSERT_TRUE(Service().CloseAd());
    flow.Frames(3);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ads.RetryAttempt(), 1) << "one failure, one retry";
    int loads = Service().CallCount("LoadRewardedAd");
    // The first retry waits 2 s, so 2.1 s covers it and still ends before a second retry could
    // come due.
    flow.Seconds(2.1f);
    EXPECT_EQ(Service().CallCount("LoadRewardedAd"), loads + 1);
}

// The wait is 2 to the power of the failure count: 2, 4, 8, 16, 32 and 64 s for failures one to
// six. Five scripted failures cover the first load and the four retries in the loop. The rewarded
// load is held back so that it adds no failure until the test completes it.
TEST_F(AdManagerTest, FailedLoadsRetryAfterDoublingWaitsSharedByBothUnits) {
    AdManager& ads = Make(false);
    Service().ScriptLoads(ads.interstitialAdUnitId, std::vector<LoadOutcome>(5, LoadOutcome::NoFill));
    Service().ScriptLoads(ads.rewardedAdUnitId, {LoadOutcome::Hold});
    ads.InitializeSDK();
    flow.Frames(2);
    EXPECT_EQ(ads.RetryAttempt(), 1);
    // Game seconds from each failure to the retry it schedules.
    for (float wait : {2.0f, 4.0f, 8.0f, 16.0f}) {
        SCOPED_TRACE(wait);
        int before = Loads(ads);
        int frames = 0;
        // The frame limit ends the loop if no retry ever comes. The longest wait measured here, 16
        // s, takes about 960 frames.
        while (Loads(ads) == before && frames < 5000) {
            flow.Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0f, wait, 1.5f / 60.0f);
        flow.Frames(2);  // the retry fails again
    }
    // The fifth failure has set a 32 s retry for the interstitial. No failure is scripted for that
    // load, so it fills while the rewarded unit is still waiting.
    EXPECT_EQ(ads.RetryAttempt(), 5);

    // The rewarded unit's failure comes sixth: its retry waits 64 s.
    ASSERT_TRUE(Service().CompleteHeldLoad(ads.rewardedAdUnitId, LoadOutcome::NoFill));
    flow.Frames(2);
    EXPECT_EQ(ads.RetryAttempt(), 6);
    int rewarded = Service().CallCount("LoadRewardedAd");
    // With the two frames above, about 63.83 s have passed, just short of 64. The 0.3 s added
    // below crosses the mark. The reset of the count in between must not shorten a wait that is
    // already running.
    flow.Seconds(63.8f);
    EXPECT_EQ(Service().CallCount("LoadRewardedAd"), rewarded);
    EXPECT_EQ(ads.RetryAttempt(), 0) << "meanwhile the interstitial loaded, which resets the count";
    flow.Seconds(0.3f);
    EXPECT_EQ(Service().CallCount("LoadRewardedAd"), rewarded + 1);
}

// The text is an index into adDatas: "0" picks the 20 s record and "1" the 30 s one. Text that is
// no integer, or an index outside the two records, keeps the first record and does not touch the
// timer.
TEST_F(AdManagerTest, TheRemoteAdSetPicksTheRecordOnceAndTheCoolDownJumpsToIt) {
    struct Case {
        const char* text;
        int timer;  // of the record in force
    };
    for (const Case c :
         {Case{"1", 30}, Case{"0", 20}, Case{"two", 20}, Case{"", 20}, Case{"7", 20}, Case{"-1", 20}}) {
        SCOPED_TRACE(fmt::format("ad_set \"{}\"", c.text));
        // A second AdManager removes itself while the first is the instance, so each case needs a
        // reset state and a world of its own.
        test::ResetGameState();
        test::FlowWorld f;
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        o->SetActive(false);
        AdManager* ads = o->AddComponent<AdManager>();
        ads->adDatas = {Record(20, 5, "records/A.json"), Record(30, 2, "records/B.json")};
        o->SetActive(true);
        // Lets the timer reach about 1 s first, so that a jump to 20 or 30 can be told from plain
        // counting.
        f.Seconds(1.0f);
        f.services.ProgressAnalytics().SetRemoteValue("ad_set", c.text);
        f.services.ProgressAnalytics().MakeRemoteConfigsReady();
        f.Frames(2);
        EXPECT_EQ(ads->Data().InterstitialTimer, c.timer);
        bool picked = std::string(c.text) == "0" || std::string(c.text) == "1";
        if (picked) {
            EXPECT_NEAR(ads->InterstitialTimer(), c.timer, 0.1f);
        } else {
            EXPECT_LT(ads->InterstitialTimer(), 2.0f) << "a bad value leaves the timer counting";
        }
    }
}

TEST_F(AdManagerTest, AnAbsentRemoteAdSetLeavesTheRecordAndTheCoolDownAsTheyWere) {
    AdManager& ads = Make(false);
    flow.Seconds(1.0f);
    flow.services.ProgressAnalytics().SetRemoteValue("dpvp", "1");  // the configuration lacks "ad_set"
    flow.services.ProgressAnalytics().MakeRemoteConfigsReady();
    flow.Frames(2);
    EXPECT_EQ(ads.Data().InterstitialTimer, 20);
    // One second and two frames were stepped, which makes about 1.033 s. The tight tolerance rules
    // out both a jump and a restart.
    EXPECT_NEAR(ads.InterstitialTimer(), 1.0f + 2.0f / 60.0f, 1e-3f) << "still counting from 0";
}

// The interstitial fails at the start and again after 2 s, then fills 4 s later and sets the count
// back to 0. The rewarded failure that follows is therefore a first failure. Had the count stayed
// at 2, it would be the third and wait 8 s.
TEST_F(AdManagerTest, AfterASuccessfulLoadTheNextFailureWaitsTwoSecondsAgain) {
    AdManager& ads = Make(false);
    Service().ScriptLoads(ads.interstitialAdUnitId,
                          {LoadOutcome::NoFill, LoadOutcome::NoFill, LoadOutcome::Fill, LoadOutcome::NoFill});
    Service().ScriptLoads(ads.rewardedAdUnitId, {LoadOutcome::Hold});
    ads.InitializeSDK();
    flow.Frames(2);
    flow.Seconds(2.2f);  // the first retry fails too
    EXPECT_EQ(ads.RetryAttempt(), 2);
    flow.Seconds(4.0f);  // the second fills
    EXPECT_EQ(ads.RetryAttempt(), 0);
    ASSERT_TRUE(Service().CompleteHeldLoad(ads.rewardedAdUnitId, LoadOutcome::NoFill));  // the next failure
    flow.Frames(2);
    EXPECT_EQ(ads.RetryAttempt(), 1);
    int before = Service().CallCount("LoadRewardedAd");
    flow.Seconds(1.9f);
    EXPECT_EQ(Service().CallCount("LoadRewardedAd"), before);
    flow.Seconds(0.2f);
    EXPECT_EQ(Service().CallCount("LoadRewardedAd"), before + 1) << "2 s, not 8";
}

// The record asks for level 5: levels 5 and 9 show the ad, level 4 does not, although its timer
// has run. The last case has the level and the time but a load that never completes.
TEST_F(AdManagerTest, TheInterstitialShowsFromItsLevelOnceItsCoolDownHasRun) {
    struct Case {
        int displayed;
        bool ready;
        bool shows;
    };
    for (const Case c :
         {Case{5, true, true}, Case{4, true, false}, Case{9, true, true}, Case{5, false, false}}) {
        SCOPED_TRACE(fmt::format("level {}, ready {}", c.displayed, c.ready));
        test::ResetGameState();
        test::FlowWorld f;
        LevelManager::CurrentTutorialLevel() = c.displayed;
        if (!c.ready) f.services.Ads().SetDefaultLoadOutcome(LoadOutcome::Hold);
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        o->SetActive(false);
        AdManager* ads = o->AddComponent<AdManager>();
        ads->adDatas = {Record(20, 5, "records/A.json")};
        o->SetActive(true);
        ads->InitializeSDK();
        f.Frames(2);
        // Index 0 keeps the same record but makes the timer jump to its 20 s, which spares the
        // test from stepping them. The show must then accept a timer equal to the limit.
        f.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
        f.services.ProgressAnalytics().MakeRemoteConfigsReady();
        f.Frames(1);  // the timer is now exactly the record's 20 s
        int loads = f.services.Ads().CallCount("LoadInterstitial");
        ads->ShowInterstitial();
        EXPECT_EQ(f.services.Ads().CallCount("ShowInterstitial"), c.shows ? 1 : 0);
        EXPECT_EQ(engine::Time::timeScale, c.shows ? 0.0f : 1.0f);
        EXPECT_EQ(f.services.Ads().CallCount("LoadInterstitial"), loads + (c.ready ? 0 : 1))
            << "an interstitial not ready is loaded instead";
    }
}

TEST_F(AdManagerTest, TheCoolDownCountsGameTimeOnly) {
    LevelManager::CurrentTutorialLevel() = 5;
    AdManager& ads = Make();
    float before = ads.InterstitialTimer();
    engine::Time::timeScale = 0.0f;
    // Thirty seconds of frames would be more than the 20 s cool-down if real time counted, yet
    // with a time scale of 0 the timer must not move at all.
    flow.Seconds(30.0f);
    EXPECT_EQ(ads.InterstitialTimer(), before);
    ads.ShowInterstitial();
    EXPECT_EQ(Service().CallCount("ShowInterstitial"), 0);
    engine::Time::timeScale = 1.0f;
    flow.Seconds(20.0f);
    ads.ShowInterstitial();
    EXPECT_EQ(Service().CallCount("ShowInterstitial"), 1);
    // No frame has run since the show, so the counted event is sent within ShowInterstitial
    // itself.
    EXPECT_EQ(flow.services.ProgressAnalytics().Events().back().name, "InterstitialAd_Total.1");
    flow.Frames(2);
    ASSERT_TRUE(Service().CloseAd());
    flow.Frames(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Closing the ad starts the cool-down again from 0, and only the frames stepped since then
    // have been added.
    EXPECT_LT(ads.InterstitialTimer(), 0.1f);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"Show Interstitial"});
}

TEST_F(AdManagerTest, NoRewardedAdReadyChangesNothing) {
    Service().SetDefaultLoadOutcome(LoadOutcome::Hold);
    AdManager& ads = Make();
    // Gives the timer a value above 0, so that a wrongful reset would be seen.
    flow.Seconds(1.0f);
    float timer = ads.InterstitialTimer();
    bool ran = false;
    ads.ShowRewardedVideo([&] { ran = true; }, [&] { ran = true; });
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(ads.InterstitialTimer(), timer);
    EXPECT_EQ(Service().CallCount("ShowRewardedAd"), 0);
    flow.Frames(2);
    EXPECT_FALSE(ran) << "the unavailable action is never run";
}

// The first argument is the action for the close. An early close must drop it for good: it may not
// run at the second ad's close either, hence first stays 0.
TEST_F(AdManagerTest, OnlyARewardedAdThatPaidRunsItsCloseActionOnce) {
    AdManager& ads = Make();
    int first = 0, second = 0;
    // The first is closed early; the second pays.
    ads.ShowRewardedVideo([&] { ++first; }, {});
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    flow.Frames(2);
    ASSERT_TRUE(Service().CloseAd());
    flow.Frames(3);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    ads.ShowRewardedVideo(
        [&] {
            ++second;
            // The action changes the time scale to prove the order: time is first restored to 1,
            // then the action runs, so its 0.5 remains.
            engine::Time::timeScale = 0.5f;
        },
        {});
    flow.Frames(2);
    ASSERT_TRUE(Service().GrantReward());
    ASSERT_TRUE(Service().CloseAd());
    flow.Frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(engine::Time::timeScale, 0.5f) << "the time the action set holds after the close";
    // The second "Show" stands after "RewardReceived", so that event is sent once the ad is over
    // and not when it opens. The first ad, closed early, sends "Show" alone.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Show RewardedVideo", "RewardReceived RewardedVideo",
                                                    "Show RewardedVideo"}));
    // The counter counts both ads, paid or not.
    EXPECT_EQ(GAEventManager::RewardedAdCounter(), 2);
}

TEST_F(AdManagerTest, ARewardedAdThatFailsToShowRestoresTimeAndRunsNothing) {
    AdManager& ads = Make();
    Service().ScriptDisplays({sdk::ScriptedAdService::DisplayOutcome::Fail});
    bool ran = false;
    int loads = Service().CallCount("LoadRewardedAd");
    ads.ShowRewardedVideo([&] { ran = true; }, {});
    flow.Frames(3);
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The replacement is requested within three frames, without the wait that follows a failed
    // load.
    EXPECT_EQ(Service().CallCount("LoadRewardedAd"), loads + 1);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"FailedShow RewardedVideo"});
}

// The checks run on activation, after the fields are set. "ABC" is both too short and in upper
// case. With no record at all, Data() still answers, with AdData's default values.
TEST_F(AdManagerTest, BadUnitIdsAndAMissingRecordAreReportedByField) {
    engine::LogCapture log;
    engine::GameObject* o = engine::GameObject::Create("Ad Manager");
    o->SetActive(false);
    AdManager* ads = o->AddComponent<AdManager>();
    ads->interstitialAdUnitId = "ABC";
    o->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "'interstitialAdUnitId' must be 16 lower-case hexadecimal digits"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'adDatas' has no first record"));
    EXPECT_EQ(ads->Data().InterstitialTimer, AdData{}.InterstitialTimer);
}

}  // namespace
