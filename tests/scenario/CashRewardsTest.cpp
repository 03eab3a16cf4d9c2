// Cash outside the levels' pickups, through the real main scene: the win screen's multiplier bar with its
// rewarded ad, and the offline earnings offered when the app starts again after a while.

#include "GameRun.h"

#include "engine/platform/AppEvents.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/MultiplierManager.h"
#include "game/Scripts/Managers/OfflineEarningsManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

namespace {

using engine::WallClock;
using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;

// Ends in a slash, so names are appended directly. The offline path below has none, because it is
// also looked up by itself, and its children are appended with a leading slash.
const std::string kWin = "Canvas/Safe Area/End Screen/Win Screen/";
const std::string kOffline = "Canvas/Safe Area/Offline Earnings Screen";

// Reads the ad unit from the AdManager instance, so the level has to be launched first. A failed
// ASSERT leaves only this helper: the test is marked as failed but carries on.
void WaitForRewardedAd(test::GameRun& run) {
    ASSERT_TRUE(run.RunUntil([&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));
}

// The arrow's distance from the bar's centre, in half widths.
float ArrowDistance(test::GameRun& run) {
    // Gives 0 at the centre and 1 at either end, the same on both sides. On a bar 400 wide, an
    // arrow at x = -50 gives 50 / 200 = 0.25.
    auto* arrow = run.Find(kWin + "Multiplier Bar/Arrow")->GetComponent<engine::UiRect>();
    return std::fabs(arrow->GetTransform().LocalPosition().x) / (arrow->ParentUiRect()->Width() / 2.0f);
}

TEST(CashRewards, TheArrowStoppedInTheHighZoneByAWatchedAdPaysTheMultipliedReward) {
    test::GameRun run;
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    // Cash still on its way would raise the balance later, so it has to land before the coins are
    // noted as the baseline for the payout checks.
    run.SettleDroppedCash();
    run.Seconds(0.5f);  // the bar and its button have scaled in
    const int coinsAtWin = CurrencyManager::Coins();
    ASSERT_TRUE(run.IsShown(kWin + "Multiplier Bar"));
    EXPECT_EQ(run.TextOf(kWin + "Multiplier Bar/High/Label"), "x2");
    EXPECT_EQ(run.TextOf(kWin + "Multiplier Bar/Mid Left/Label"), "x1.5");
    EXPECT_EQ(run.TextOf(kWin + "Multiplier Bar/Low Right/Label"), "x1");
    auto* bar = run.world.FindObjectOfType<MultiplierManager>();
    int base = run.Game().CashReward();
    EXPECT_EQ(run.TextOf(kWin + "Reward"), std::to_string(base));
    WaitForRewardedAd(run);

    // An ad closed early: the arrow swings on.
    run.Tap(kWin + "Watch Ad Button");
    // The ad is closed without a reward being granted first, and that alone makes it count as
    // closed early.
    run.Frames(2);
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
    EXPECT_FALSE(bar->RewardCollected());
    float before = ArrowDistance(run);
    run.Frames(3);
    EXPECT_NE(ArrowDistance(run), before) << "still swinging";
    EXPECT_EQ(run.TextOf(kWin + "Reward"), std::to_string(base));

    // Tapped as the arrow crosses the middle: its two frames keep it inside the high zone.
    WaitForRewardedAd(run);
    // The next ad is made ready before this wait, so nothing comes between the arrow crossing the
    // middle and the tap. Waiting for the ad afterwards would let the arrow swing out of the zone
    // again.
    ASSERT_TRUE(run.RunUntil([&] { return ArrowDistance(run) < 0.05f; }, 600));
    run.Tap(kWin + "Watch Ad Button");
    float stopped = ArrowDistance(run);
    EXPECT_LT(stopped, MultiplierManager::kHighZoneEnd);
    run.Frames(2);
    // The grant has to come before the close. A close alone is the case tried above, which leaves
    // the reward uncollected.
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
    EXPECT_TRUE(bar->RewardCollected());
    // Exact equality is meant here: an arrow that moved at all during the ad would give another
    // value.
    EXPECT_EQ(ArrowDistance(run), stopped) << "the arrow stays where the ad stopped it";
    // The multiplied amount replaces the base itself. With a base of 40 both the manager and the
    // label now say 80, while the balance has not moved yet.
    EXPECT_EQ(bar->BaseReward(), 2 * base);
    EXPECT_EQ(run.TextOf(kWin + "Reward"), std::to_string(2 * base));
    EXPECT_EQ(CurrencyManager::Coins(), coinsAtWin) << "only collect pays";

    // Noted before the tap, so that the load caused by collecting is told apart from those that
    // came before it.
    int loads = run.SceneLoads();
    run.Tap(kWin + "Collect Button");
    EXPECT_EQ(CurrencyManager::Coins(), coinsAtWin + 2 * base);
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }));
}

TEST(CashRewards, AnAppKilledAndStartedAnHourLaterOffersTheOfflineReward) {
    // The folder and the path are declared outside the first run's block, so the copied
    // preferences are still there when the second run starts from them.
    test::TempFolder saved;
    std::filesystem::path left;
    const WallClock::TimePoint start = WallClock::TimePoint(std::chrono::seconds(1'800'000'000));
    {
        test::GameRun run;
        // The clock stands still at one instant and holds it by value. The seconds played in this
        // run therefore add nothing to the time away, which comes to exactly one hour in the
        // second run.
        WallClock::SetSourceForTests([start] { return start; });
        run.LaunchToLevel();
        EXPECT_FALSE(run.IsShown(kOffline)) << "a first start has been away for nothing";
        // Minimised and restored: the leave time is written, and the return pays nothing for no time away.
        engine::AppEvents::Post(engine::AppEventKind::Pause, true);
        run.Frames(1);
        engine::AppEvents::Post(engine::AppEventKind::Pause, false);
        run.Frames(1);
        EXPECT_FALSE(run.IsShown(kOffline));
        // The mark is set again after the return. It goes into the copy of the preferences, and
        // the second run has to cope with finding it.
        EXPECT_EQ(run.Saved(OfflineEarningsManager::PREFS_GAME_ALREADY_RUNNING), 1);
        run.TouchPlayfield();
        run.Seconds(2.0f);
        // The process ends here without a pause or quit notice.
        left = run.CopyPreferences(saved.Path());
    }

    // Starts from the preferences copied while the first run was still alive, so nothing that run
    // writes when it is torn down can be in them.
    test::GameRun later(left);
    WallClock::SetSourceForTests([start] { return start + std::chrono::hours(1); });
    // Saved before the launch as a known starting balance: 30 coins plus the reward of 215 make
    // the 245 checked after collecting.
    later.Save(CurrencyManager::PREFS_COINS, 30);
    later.LaunchToLevel();
    ASSERT_TRUE(later.IsShown(kOffline)) << "the mark the killed run left does not hold the reward back";
    EXPECT_EQ(StateManager::currentState, State::Menu);
    // 50 + (3600 - 300) x 0.05 = 215 at offline level 1.
    EXPECT_EQ(later.TextOf(kOffline + "/Panel/Reward"), "215");
    later.TouchPlayfield();
    EXPECT_EQ(StateManager::currentState, State::Menu) << "a touch does not start the level under the offer";

    later.Tap(kOffline + "/Panel/Collect Button");
    EXPECT_EQ(CurrencyManager::Coins(), 245);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_FALSE(later.IsShown(kOffline));
    later.TouchPlayfield();
    EXPECT_EQ(StateManager::currentState, State::Game);
    // Winning brings up the scene anew with the clock still an hour on, so an offer tied only to
    // the stored leave time would show again here.
    later.WinLevel();
    EXPECT_FALSE(later.IsShown(kOffline)) << "once per return, though each level reloads the scene";
    EXPECT_EQ(StateManager::currentState, State::PreGame);
}

TEST(CashRewards, TheOfflineRewardDoubledByAWatchedAd) {
    // Outlives the run, whose quit still reads the clock.
    WallClock::TimePoint now = WallClock::TimePoint(std::chrono::seconds(1'800'000'000));
    test::GameRun run;
    // Captured by reference, unlike in the test above, so that adding to the variable moves the
    // game's clock in the middle of the run.
    WallClock::SetSourceForTests([&now] { return now; });
    run.Save(CurrencyManager::PREFS_COINS, 0);
    run.LaunchToLevel();
    engine::AppEvents::Post(engine::AppEventKind::Pause, true);
    run.Frames(1);
    // Has to fall between the pause, which stores the leave time, and the return, which measures
    // from it. The 20 minutes are 1200 seconds, of which the first 300 earn nothing extra: 900 x
    // 0.05 = 45 on top of 50.
    now += std::chrono::minutes(20);
    engine::AppEvents::Post(engine::AppEventKind::Pause, false);
    run.Frames(1);
    ASSERT_TRUE(run.IsShown(kOffline)) << "back in the foreground after 20 minutes";
    EXPECT_EQ(run.TextOf(kOffline + "/Panel/Reward"), "95");  // 50 + 900 x 0.05
    WaitForRewardedAd(run);
    run.Tap(kOffline + "/Panel/Double Button");
    run.Frames(2);
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
    // The balance started at 0, so this is 2 x 95. Here the watched ad pays and closes the offer
    // by itself, whereas on the win screen it only raises the amount and a tap on collect pays.
    EXPECT_EQ(CurrencyManager::Coins(), 190);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_FALSE(run.IsShown(kOffline));
}

}  // namespace
