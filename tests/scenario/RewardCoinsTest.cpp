// Rewards collected on the real main scene's screens fly as coins to a counter on screen: the win
// screen's collect to that screen's own counter, which counts them in as they land and pulses before
// the cover closes; the offline reward to the start screen's counter.

#include "GameRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;

// Ends in a slash so that a child's name can be appended directly; the test that hides the screen
// cuts the slash off again to name the screen itself.
const std::string kWin = "Canvas/Safe Area/End Screen/Win Screen/";

// The first level played to its win screen, the dropped cash paid, the collect button up.
void PlayToWinScreen(test::GameRun& run) {
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.DefeatEnemies();
    run.ReachFinish();
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    run.Frames(1);
    // Dropped cash is settled first, so that it cannot shift the balance a test reads as its
    // starting point.
    run.SettleDroppedCash();
    ASSERT_TRUE(run.RunUntil([&] { return run.PassWinExtras(); }, 60 * 20));
}

// Coins in flight are siblings of the counter, found by name among the direct children of its
// parent and returned in child order. The counter must exist, as the result of Find is used
// unchecked.
std::vector<engine::GameObject*> FlyingCoins(test::GameRun& run, const std::string& counter = kWin + "Cash") {
    std::vector<engine::GameObject*> coins;
    engine::Transform* screen = run.Find(counter)->GetTransform().Parent();
    for (int i = 0; i < screen->ChildCount(); ++i)
        if (screen->GetChild(i)->GetGameObject().Name() == "Flying Coin")
            coins.push_back(&screen->GetChild(i)->GetGameObject());
    return coins;
}

TEST(RewardCoins, CollectedRewardFliesIntoTheCounterBeforeTheScreenCloses) {
    test::GameRun run;
    ASSERT_NO_FATAL_FAILURE(PlayToWinScreen(run));
    ASSERT_TRUE(run.IsShown(kWin + "Cash")) << "the win screen has a counter of its own";
    EXPECT_FALSE(run.IsShown("Canvas/Safe Area/In-Game Screen/Cash"));
    EXPECT_EQ(CoinFlight::instance.Get(),
              run.Find("Canvas/Safe Area/In-Game Screen/Cash")->GetComponent<CoinFlight>())
        << "pickups still fly to the counter in play";
    EXPECT_EQ(run.TextOf(kWin + "Level"), "LEVEL " + std::to_string(GameManager::DisplayedLevel()));
    auto* flight = run.Find(kWin + "Cash")->GetComponent<CoinFlight>();
    auto* pulse = run.Find(kWin + "Cash")->GetComponent<engine::ScaleTween>();
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(pulse, nullptr);
    const int before = CurrencyManager::Coins();
    EXPECT_EQ(run.TextOf(kWin + "Cash/Amount"), std::to_string(before));

    run.Tap(kWin + "Collect Button");
    const int after = CurrencyManager::Coins();
    EXPECT_EQ(after, before + 100) << "paid at once";
    ASSERT_EQ(static_cast<int>(FlyingCoins(run).size()), flight->coins);
    EXPECT_EQ(run.TextOf(kWin + "Cash/Amount"), std::to_string(before)) << "the number waits for the coins";
    // Off before the first coin lands, so a pulse seen in the loop below began during the flight.
    EXPECT_FALSE(pulse->Enabled());
    engine::Vector3 reward = run.Find(kWin + "Reward")->GetTransform().Position();
    EXPECT_LT((FlyingCoins(run).front()->GetTransform().Position() - reward).Magnitude(), 1.0f)
        << "they leave from the reward";
    EXPECT_TRUE(run.IsShown("Canvas/Transition Cutout")) << "the screen closes";

    // Each landing counts its share in and pulses the counter; the count only ever grows.
    int shown = before;
    // Both flags are gathered frame by frame, since a pulse that has ended or a cover that moved
    // too early would not show in a check made after the loop.
    bool pulsed = false;
    bool coveredWhileFlying = false;
    auto* cutout = run.Find("Canvas/Transition Cutout")->GetComponent<engine::UiRect>();
    const float open = cutout->Width();
    // The bound ends the loop if a coin never lands, and the InFlight check after it then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 120 && flight->InFlight() > 0; ++frame) {
        run.Frames(1);
        int now = std::stoi(run.TextOf(kWin + "Cash/Amount"));
        EXPECT_GE(now, shown);
        shown = now;
        pulsed = pulsed || pulse->Enabled();
        // InFlight is asked again after the frame, because the cover may start in the very frame
        // the last coin lands.
        if (flight->InFlight() > 0 && cutout->Width() < open) coveredWhileFlying = true;
    }
    EXPECT_EQ(flight->InFlight(), 0);
    EXPECT_TRUE(FlyingCoins(run).empty());
    EXPECT_TRUE(pulsed);
    EXPECT_EQ(run.TextOf(kWin + "Cash/Amount"), std::to_string(after));
    EXPECT_FALSE(coveredWhileFlying) << "the cover waits until the coins are in";

    // The count is taken first, so that only a later scene load ends the wait. An ad may come up
    // before that load; it is closed once it is displayed, so that the game can go on.
    int loads = run.SceneLoads();
    ASSERT_TRUE(run.RunUntil([&] {
        const sdk::AdServiceBase::Showing* ad = run.services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) run.services.Ads().CloseAd();
        return run.SceneLoads() > loads;
    }));
}

TEST(RewardCoins, AMultipliedRewardSendsMoreCoinsAndAClosedScreenTakesThemAlong) {
    test::GameRun run;
    ASSERT_NO_FATAL_FAILURE(PlayToWinScreen(run));
    // The claim button can be pressed only while a rewarded ad is ready, so the tap has to wait
    // for one.
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.services.Ads().IsRewardedAdReady(AdManager::instance->rewardedAdUnitId); }));
    // Tapped with the arrow in the middle, the high zone.
    auto* arrow = run.Find(kWin + "Multiplier Bar/Arrow")->GetComponent<engine::UiRect>();
    // The arrow counts as in the middle within 5% of half the bar's width: on a bar 400 wide,
    // within 0.05 * 400 / 2 = 10 units of the centre.
    ASSERT_TRUE(run.RunUntil(
        [&] {
            return std::fabs(arrow->GetTransform().LocalPosition().x) <
                   0.05f * arrow->ParentUiRect()->Width() / 2.0f;
        },
        600));
    run.Tap(kWin + "Watch Ad Button");
    run.Frames(2);
    ASSERT_TRUE(run.services.Ads().GrantReward());
    ASSERT_TRUE(run.services.Ads().CloseAd());
    run.Frames(2);
    auto* flight = run.Find(kWin + "Cash")->GetComponent<CoinFlight>();
    ASSERT_NE(flight, nullptr);
    // Read after the ad has closed, so that the label holds the multiplied sum. The plain reward
    // is 100, so a larger number shows that the multiplier took effect.
    const int reward = std::stoi(run.TextOf(kWin + "Reward"));
    ASSERT_GT(reward, 100);
    const int before = CurrencyManager::Coins();

    run.Tap(kWin + "Collect Button");
    EXPECT_GT(static_cast<int>(FlyingCoins(run).size()), flight->coins);
    // Long enough for the coins to be under way, short enough for some to remain. The next
    // assertion confirms it, since hiding the screen with no coin flying would prove nothing.
    run.Seconds(0.15f);
    ASSERT_FALSE(FlyingCoins(run).empty());

    // The screen goes while they fly: none is left hanging, and the counter shows what was paid.
    run.Find(kWin.substr(0, kWin.size() - 1))->SetActive(false);
    run.Frames(1);
    EXPECT_TRUE(FlyingCoins(run).empty());
    EXPECT_EQ(flight->InFlight(), 0);
    EXPECT_EQ(run.TextOf(kWin + "Cash/Amount"), std::to_string(before + reward));
    EXPECT_EQ(CurrencyManager::Coins(), before + reward);
}

// Back after 20 minutes away: the collected offline reward flies from the offer to the start screen's
// counter once the offer closes, counted in as it lands.
TEST(RewardCoins, TheOfflineRewardFliesToTheStartScreensCounter) {
    // The clock source below captures this by reference, so adding to it moves the game's time.
    // Declared before the run, it also outlives it.
    engine::WallClock::TimePoint now = engine::WallClock::TimePoint(std::chrono::seconds(1'800'000'000));
    test::GameRun run;
    engine::WallClock::SetSourceForTests([&now] { return now; });
    run.Save(CurrencyManager::PREFS_COINS, 10);
    run.LaunchToLevel();
    engine::AppEvents::Post(engine::AppEventKind::Pause, true);
    run.Frames(1);
    // The clock moves between the two pause events, each with a frame of its own, so that the game
    // leaves and comes back 20 minutes apart.
    now += std::chrono::minutes(20);
    engine::AppEvents::Post(engine::AppEventKind::Pause, false);
    run.Frames(1);
    const std::string offer = "Canvas/Safe Area/Offline Earnings Screen";
    ASSERT_TRUE(run.IsShown(offer));
    const std::string cash = "Canvas/Safe Area/Start Screen/Cash";
    auto* flight = run.Find(cash)->GetComponent<CoinFlight>();
    ASSERT_NE(flight, nullptr);
    EXPECT_NE(CoinFlight::instance.Get(), flight) << "pickups fly to the counter in play";
    // Sum and position are read before the tap, because collecting closes the offer.
    const int reward = std::stoi(run.TextOf(offer + "/Panel/Reward"));
    engine::Vector3 from = run.Find(offer + "/Panel/Reward")->GetTransform().Position();

    run.Tap(offer + "/Panel/Collect Button");
    ASSERT_TRUE(run.IsShown(cash));
    EXPECT_EQ(CurrencyManager::Coins(), 10 + reward);
    EXPECT_EQ(flight->InFlight(), flight->coins);
    EXPECT_EQ(run.TextOf(cash + "/Amount"), "10") << "the number waits for the coins";
    ASSERT_FALSE(FlyingCoins(run, cash).empty());
    EXPECT_LT((FlyingCoins(run, cash).front()->GetTransform().Position() - from).Magnitude(), 60.0f)
        << "they leave from where the reward was shown";
    ASSERT_TRUE(run.RunUntil([&] { return flight->InFlight() == 0; }, 120));
    EXPECT_TRUE(FlyingCoins(run, cash).empty());
    EXPECT_EQ(run.TextOf(cash + "/Amount"), std::to_string(10 + reward));
}

}  // namespace
