// A level's end through the real main scene: the win and its level advance, the loss with its countdown,
// and the three ways out of the fail screen (revive by rewarded ad, retry, skip).

#include "GameRun.h"

#include "engine/core/Time.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/UI/ReviveManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

namespace {

using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

const std::string kCounter = "Canvas/Safe Area/In-Game Screen/Enemy Counter Frame/Enemy Counter";
const std::string kCollect = "Canvas/Safe Area/End Screen/Win Screen/Collect Button";
// The trailing slash lets a test append a child's name directly, as in kFail + "Skip Button".
// Where the screen object itself is needed, the slash has to be cut off first.
const std::string kFail = "Canvas/Safe Area/Fail Screen/";

// Reads static state, so the RunUntil conditions that call it need no captures.
bool InState(State s) {
    return StateManager::currentState == s;
}

// A run that starts in a regular level: the tutorial done, the level counter at `level`, and, being past
// the review level, asked for a review before.
void StartRegular(test::GameRun& run, int level) {
    // The saved values have to be in place before LaunchToLevel, which picks the starting level
    // from them. The three tutorials come first, so a tutorial counter of 4 is past the last one,
    // and a regular level's displayed number is its counter plus 3: level 2 is displayed as 5.
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    run.Save(LevelManager::PREFS_LEVEL, level);
    run.LaunchToLevel();
}

// Expects a run already launched into a level, and leaves it in the Revive state with the
// countdown begun. ASSERT_TRUE returns from this helper only, so after a timed-out wait the
// failure is recorded and the calling test still runs on.
void LoseLevel(test::GameRun& run) {
    run.TouchPlayfield();
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([] { return InState(State::Revive); }));
    run.Seconds(0.5f);  // the revive offer scales in
}

TEST(LevelEnd, AFinishReachedWinsAdvancesAndFlushesTheCounterAndReloadsIntoTheNextLevel) {
    test::GameRun run;
    // Nothing is saved beforehand, so the run starts at the first tutorial, which the progression
    // events name Level_001.
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.Frames(10);
    // Looked up before any kill, so the same object can be checked hidden now and shown after the
    // last enemy falls. The null check has to be an ASSERT because the next line dereferences the
    // pointer.
    FinishLine* finish = run.world.FindObjectOfType<FinishLine>();
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->IsShown());

    run.DefeatEnemies();
    EXPECT_EQ(run.TextOf(kCounter), "1/1");
    EXPECT_TRUE(finish->IsShown()) << "the last kill shows the finish line";
    EXPECT_TRUE(run.IsShown("Tutorial 1(Clone)/Finish Line/Visuals"));
    EXPECT_TRUE(run.IsShown("Tutorial 1(Clone)/Finish Line/Hint"))
        << "the first tutorial levels show the hint";

    run.ReachFinish();
    EXPECT_TRUE(run.Game().Finished);
    EXPECT_FALSE(run.IsShown("Canvas/Joystick"));
    EXPECT_EQ(run.ProgressionEvents(), (std::vector<std::string>{"Start Level_001", "Complete Level_001"}))
        << "the complete event goes at once, before the win screen's delay";
    // Reaching the finish sets Finished at once, but the state stays Game until the delay has run
    // out. The wait below covers that gap.
    EXPECT_EQ(StateManager::currentState, State::Game);
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }));
    run.Frames(1);
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/End Screen/Win Screen"));
    EXPECT_EQ(run.TextOf("Canvas/Safe Area/End Screen/Win Screen/Reward"), "100");

    // Taken before the tap: a count above this value marks the first reload, and exactly one more
    // rules out a second.
    int loads = run.SceneLoads();
    // Cash still on its way would blur the payment check. Once it has settled, the balance is a
    // fixed base, and collecting must add exactly the 100 shown as the reward.
    run.SettleDroppedCash();
    int dropped = Vantora::CurrencyManager::Coins();  // the cash the kills dropped
    run.Tap(kCollect);
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), dropped + 100);
    EXPECT_TRUE(run.IsShown("Canvas/Transition Cutout")) << "the screen closes";
    EXPECT_EQ(run.Saved(LevelManager::PREFS_TUTORIAL_LEVEl, 1), 1)
        << "the counter moves once the screen is covered";

    // Saved reads the current value, with 1 as the fallback for a key not yet written; Flushed
    // reads what a flush has stored. Winning a tutorial moves its own counter from 1 to 2 and
    // leaves the regular level counter at 1.
    ASSERT_TRUE(run.RunUntil([&] { return run.Saved(LevelManager::PREFS_TUTORIAL_LEVEl, 1) == 2; }));
    EXPECT_EQ(run.Flushed(LevelManager::PREFS_TUTORIAL_LEVEl), 2) << "a won level flushes the store";
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL, 1), 1);
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
    EXPECT_EQ(run.SceneLoads(), loads + 1);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_TRUE(run.IsShown("Canvas/Transition Cutout")) << "a reloaded level plays its opening cutout";
    EXPECT_FALSE(run.IsShown("Canvas/Loading Overlay")) << "the overlay shows once per run";
    run.WaitForLevel();
    EXPECT_EQ(run.LevelName(), "Tutorial 2(Clone)");
    EXPECT_EQ(GameManager::DisplayedLevel(), 2);
}

TEST(LevelEnd, ALossGivesReviveWithTheCountdown) {
    test::GameRun run;
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.Hero().Die();
    EXPECT_TRUE(run.Game().Finished);
    EXPECT_FALSE(run.IsShown("Canvas/Joystick"));
    EXPECT_EQ(run.ProgressionEvents(), (std::vector<std::string>{"Start Level_001", "Fail Level_001"}));
    // The delay is read from the game object, so the test follows a changed setting. Stopping 0.1
    // seconds short shows that the state has not switched early.
    run.Seconds(run.Game().failScreenDelay - 0.1f);
    EXPECT_EQ(StateManager::currentState, State::Game) << "the fail screen waits its delay";
    ASSERT_TRUE(run.RunUntil([] { return InState(State::Revive); }));
    run.Frames(1);
    ASSERT_TRUE(run.IsShown("Canvas/Safe Area/Fail Screen"));
    // Without its last character kFail is "Canvas/Safe Area/Fail Screen", the object that carries
    // the ReviveManager.
    auto* countdown = run.Find(kFail.substr(0, kFail.size() - 1))->GetComponent<ReviveManager>();
    EXPECT_FALSE(run.IsShown(kFail + "Retry Button")) << "retry waits for the countdown";

    // Whole seconds down to 0, never "-0".
    std::vector<std::string> shown;
    // Samples the label every frame and stores it only when it differs from the last entry, so
    // frames reading 5, 5, 4, 4 give {"5", "4"}. A "-0" at the end would add an entry and fail the
    // comparison. The cap of 1000 counts stored changes, not frames.
    while (countdown->CountdownRunning() && shown.size() < 1000) {
        std::string t = run.TextOf(kFail + "Revive Offer/Revive Timer");
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        run.Frames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(run.IsShown(kFail + "Retry Button"));
    // The end of the countdown reveals the retry button but does not leave the Revive state by
    // itself.
    EXPECT_EQ(StateManager::currentState, State::Revive);

    run.Hero().Die();
    run.Frames(1);
    EXPECT_EQ(run.ProgressionEvents().size(), 2u) << "a second failure of a finished level reports nothing";
}

TEST(LevelEnd, ARewardedAdRevivesTheHeroAndPlayGoesOn) {
    test::GameRun run;
    run.LaunchToLevel();
    LoseLevel(run);
    // The ad has to be loaded before the tap, since a tap with no ad ready does nothing.
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));

    run.Tap(kFail + "Revive Offer/Revive Button");
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "game time stops while the ad shows";
    EXPECT_EQ(run.DesignEvents(), std::vector<std::string>{"RewardedVideo_Total.1"});
    run.Frames(2);
    // The order decides the outcome: the reward must come before the close. An ad closed without
    // its reward leaves the hero dead on the fail screen.
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);

    EXPECT_EQ(StateManager::currentState, State::Game);
    // Clearing Finished is what lets this level report again. While it stays set, a further death
    // sends no event.
    EXPECT_FALSE(run.Game().Finished);
    EXPECT_FALSE(run.Hero().IsDead);
    EXPECT_TRUE(run.IsShown("Canvas/Joystick"));
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/In-Game Screen/Revive Text"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the revived hero is held until the next touch";

    run.TouchPlayfield();
    EXPECT_FALSE(run.IsShown("Canvas/Safe Area/In-Game Screen/Revive Text"))
        << "the next touch hides the hint";

    // A revived hero can lose again, and can still win; the win is reported once.
    run.Hero().Die();
    EXPECT_EQ(run.ProgressionEvents().back(), "Fail Level_001");
    ASSERT_TRUE(run.RunUntil([] { return InState(State::Revive); }));
    run.Seconds(0.5f);
    // The first ad has been used up, so the second revive must wait for the next one to load.
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));
    run.Tap(kFail + "Revive Offer/Revive Button");
    run.Frames(2);
    run.services.Ads().GrantReward();
    run.services.Ads().CloseAd();
    run.Frames(2);
    ASSERT_EQ(StateManager::currentState, State::Game);
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }));
    // The whole list is compared, which also shows that a revive sends no second Start event: one
    // start, one fail for each death, one completion.
    EXPECT_EQ(run.ProgressionEvents(), (std::vector<std::string>{"Start Level_001", "Fail Level_001",
                                                                 "Fail Level_001", "Complete Level_001"}));
}

TEST(LevelEnd, AnAdClosedBeforeItsRewardOrNoAdAtAllLeavesTheFailScreen) {
    test::GameRun run;
    run.LaunchToLevel();
    LoseLevel(run);
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));
    run.Tap(kFail + "Revive Offer/Revive Button");
    run.Frames(2);
    // The close asks for the next ad; this one never fills.
    run.services.Ads().SetDefaultLoadOutcome(sdk::ScriptedAdService::LoadOutcome::Hold);
    // The Hold outcome has to be set before this call, because closing is what requests the next
    // ad. Set afterwards, that request could already have been filled, and the check below that no
    // ad is ready would fail.
    ASSERT_TRUE(run.services.Ads().CloseAd());  // before the reward
    run.Frames(2);
    EXPECT_EQ(StateManager::currentState, State::Revive);
    EXPECT_TRUE(run.Hero().IsDead);
    // Game time resumes even though no reward was given; otherwise the fail screen would be left
    // with time stopped.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    ASSERT_FALSE(run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId));
    // One ad has already been shown in this run, so the test compares the count before and after
    // the tap instead of expecting zero.
    int shows = run.services.Ads().CallCount("ShowRewardedAd");
    run.Tap(kFail + "Revive Offer/Revive Button");
    EXPECT_EQ(run.services.Ads().CallCount("ShowRewardedAd"), shows) << "no ad ready: nothing happens";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(StateManager::currentState, State::Revive);
}

TEST(LevelEnd, RetryReloadsTheSameLevelWithoutAdvancing) {
    test::GameRun run;
    StartRegular(run, 3);  // the Boss level
    ASSERT_EQ(run.LevelName(), "Level 3(Clone)");
    LoseLevel(run);
    // Retry appears only when the countdown has ended, so this waits it out.
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kFail + "Retry Button"); }));
    int loads = run.SceneLoads();
    run.Tap(kFail + "Retry Button");
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
    run.WaitForLevel();
    EXPECT_EQ(run.LevelName(), "Level 3(Clone)");
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), 3);
    EXPECT_EQ(run.Saved(LevelManager::PREFS_BOSSES_KILLED, 0), 0) << "a retried boss is not counted";
    EXPECT_EQ(StateManager::currentState, State::PreGame);
}

TEST(LevelEnd, SkipAdvancesARegularLevelAtOnceWithoutAFlush) {
    test::GameRun run;
    StartRegular(run, 2);
    LoseLevel(run);
    int loads = run.SceneLoads();
    run.Tap(kFail + "Skip Button");
    // Checked straight after the tap, with no wait between. A win differs here: its counter still
    // has the old value at this point and moves once the screen is covered.
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), 3) << "skipping advances before the screen closes";
    // Only the new value is ruled out, so the check holds whatever was flushed earlier in the run.
    EXPECT_NE(run.Flushed(LevelManager::PREFS_LEVEL), 3) << "without a flush";
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
    run.WaitForLevel();
    EXPECT_EQ(run.LevelName(), "Level 3(Clone)");
    // The skip moved the counter from 2 to 3; a second advance at the level end would leave 4.
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), 3) << "the level end after a skip does not advance again";
}

// Level 3 is the boss level. The counter stays at 3 just as after a retry, so the boss count tells
// the two apart: skipping raises it from 0 to 1, retrying leaves it at 0.
TEST(LevelEnd, SkippingABossLevelReplaysItAndCountsTheBoss) {
    test::GameRun run;
    StartRegular(run, 3);
    LoseLevel(run);
    int loads = run.SceneLoads();
    run.Tap(kFail + "Skip Button");
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
    run.WaitForLevel();
    EXPECT_EQ(run.LevelName(), "Level 3(Clone)");
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), 3);
    EXPECT_EQ(run.Saved(LevelManager::PREFS_BOSSES_KILLED, 0), 1);
}

// Each button pressed twice while the screen closes: one advance, one payment, one reload.
TEST(LevelEnd, ADoubleTapOnCollectRetryOrSkipAdvancesNothingTwice) {
    // One row for each button, all starting from level 2. levelAfter is the saved counter after
    // the reload, and coinsAfter is what the button adds on top of the cash the kills dropped.
    struct Case {
        const char* button;
        bool win;
        int levelAfter;
        int coinsAfter;
    };
    for (const Case c :
         {Case{"collect", true, 3, 100}, Case{"retry", false, 2, 0}, Case{"skip", false, 3, 0}}) {
        SCOPED_TRACE(c.button);
        // Built inside the loop, so each case starts with its own run and its own saved values.
        test::GameRun run;
        StartRegular(run, 2);
        run.TouchPlayfield();
        std::string button;
        if (c.win) {
            run.DefeatEnemies();
            run.ReachFinish();
            ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }));
            run.Frames(1);
            button = kCollect;
        } else {
            run.Hero().Die();
            ASSERT_TRUE(run.RunUntil([] { return InState(State::Revive); }));
            // The name is wrapped in std::string because == on two C strings would compare
            // pointers, not text.
            button = std::string(c.button) == "retry" ? kFail + "Retry Button" : kFail + "Skip Button";
            ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(button); }));
        }
        int loads = run.SceneLoads();
        run.SettleDroppedCash();
        int dropped = Vantora::CurrencyManager::Coins();  // the cash the kills dropped
        // A press counted twice would show up in the numbers: collect would leave level 4 instead
        // of 3, or pay 200 instead of 100.
        run.DoubleTap(button);
        ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
        // The extra second after the first reload gives a second one time to appear before the
        // count is checked.
        run.Seconds(1.0f);
        EXPECT_EQ(run.SceneLoads(), loads + 1) << "one reload";
        EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), c.levelAfter);
        EXPECT_EQ(Vantora::CurrencyManager::Coins(), dropped + c.coinsAfter);
    }
}

TEST(LevelEnd, AnInterstitialAtTheLevelEndHoldsTheReloadUntilItCloses) {
    test::GameRun run;
    StartRegular(run, 2);  // displayed level 5, the first with interstitials
    // The remote record arrives: the first interstitial after it is held back by the level alone.
    run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
    run.services.ProgressAnalytics().MakeRemoteConfigsReady();
    run.Frames(2);
    // The timer is already this high at the start, so the cool-down does not keep the ad from
    // showing at the retry below.
    ASSERT_GE(AdManager::instance->InterstitialTimer(), 20.0f);

    run.TouchPlayfield();
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kFail + "Retry Button"); }));
    int loads = run.SceneLoads();
    run.Tap(kFail + "Retry Button");
    // CurrentShowing is non-null while an ad is on screen. The reload must still be pending then,
    // which the load count taken before the tap confirms.
    ASSERT_TRUE(run.RunUntil([&] { return run.services.Ads().CurrentShowing() != nullptr; }));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(run.DesignEvents(), std::vector<std::string>{"InterstitialAd_Total.1"});
    run.Seconds(3.0f);
    EXPECT_EQ(run.SceneLoads(), loads) << "held while the ad is on screen";
    ASSERT_TRUE(run.services.Ads().CloseAd());
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }, 30));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_LT(AdManager::instance->InterstitialTimer(), 1.0f) << "the cool-down starts again";
}

// The gate reads the displayed level when the scene reloads: after a won level, the next one's.
TEST(LevelEnd, TheInterstitialGateReadsTheLevelBeingReloaded) {
    // Both cases start at displayed level 4. A retry reloads level 4, below the first level with
    // interstitials, so none is shown. A win advances the counter from 1 to 2 first, so the gate
    // reads 5 and one is shown.
    struct Case {
        bool win;
        int shown;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.win ? "won level 4" : "retried level 4");
        test::GameRun run;
        StartRegular(run, 1);  // displayed level 4
        run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
        run.services.ProgressAnalytics().MakeRemoteConfigsReady();
        int loads = run.SceneLoads();
        if (c.win) {
            run.TouchPlayfield();
            run.DefeatEnemies();
            run.ReachFinish();
            ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }));
            run.Frames(1);
            run.Tap(kCollect);
        } else {
            LoseLevel(run);
            ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kFail + "Retry Button"); }));
            run.Tap(kFail + "Retry Button");
        }
        // Either event ends the wait, since the cases stop at different points: the retry goes
        // straight to its reload, while after the win the ad holds the reload back. Nothing here
        // closes that ad, so waiting for the reload alone would not succeed.
        ASSERT_TRUE(
            run.RunUntil([&] { return run.SceneLoads() > loads || run.services.Ads().CurrentShowing(); }));
        EXPECT_EQ(run.services.Ads().CallCount("ShowInterstitial"), c.shown);
    }
}

}  // namespace
