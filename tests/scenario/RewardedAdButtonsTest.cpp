// Every button that pays through a rewarded ad is honest about it: greyed and not pressable while no
// ad is ready, an ad asked for as soon as the button needs one, lit once one arrives. Checked on the
// start screen's upgrade row (which needs the ad only while the coins are short) and on the win
// screen's multiplier claim.

#include "GameRun.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/MultiplierManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sdk::ScriptedAdService;
using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;

const std::string kPanel = "Canvas/Safe Area/Start Screen/Upgrade Panel/";
const std::string kWin = "Canvas/Safe Area/End Screen/Win Screen/";

engine::Button* ButtonAt(test::GameRun& run, const std::string& path) {
    engine::GameObject* object = run.Find(path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// No ad fills, and the back-off of the failed loads has grown long: nothing arrives on its own.
void StarveAds(test::GameRun& run) {
    run.services.Ads().SetDefaultLoadOutcome(ScriptedAdService::LoadOutcome::NoFill);
}

}  // namespace

TEST(RewardedAdButtons, TheUpgradeRowShortOfCoinsWaitsForAnAdAndBuysWithCoinsWithoutOne) {
    test::GameRun run;
    StarveAds(run);
    run.Save(CurrencyManager::PREFS_COINS, 40);
    run.LaunchToLevel();
    ScriptedAdService& ads = run.services.Ads();
    const std::string unit = AdManager::instance->rewardedAdUnitId;
    run.Seconds(20);
    ASSERT_FALSE(AdManager::instance->IsRewardedVideoReady());
    ASSERT_TRUE(run.IsShown(kPanel + "Health/Free"));
    engine::Button* health = ButtonAt(run, kPanel + "Health");
    ASSERT_NE(health, nullptr);
    EXPECT_FALSE(health->IsInteractable()) << "short of coins with no ad: greyed";
    ads.ClearCalls();
    run.Tap(kPanel + "Health");
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("ShowRewardedAd:" + unit), 0);
    EXPECT_EQ(UpgradeManager::HPLevel(), 1);

    // With the coins for it the row needs no ad.
    auto* upgrades = run.world.FindObjectOfType<UpgradeManager>();
    ASSERT_NE(upgrades, nullptr);
    CurrencyManager::SetCoins(1000);
    upgrades->UpdateValues();
    run.Frames(1);
    EXPECT_TRUE(health->IsInteractable());
    run.Tap(kPanel + "Health");
    run.Frames(2);
    EXPECT_EQ(UpgradeManager::HPLevel(), 2) << "bought with coins";

    // Short again: an ad is asked for at once, and its arrival lights the row.
    ads.SetDefaultLoadOutcome(ScriptedAdService::LoadOutcome::Hold);
    CurrencyManager::SetCoins(0);
    upgrades->UpdateValues();
    ads.ClearCalls();
    run.Frames(2);
    EXPECT_GE(ads.CallCount("LoadRewardedAd:" + unit), 1) << "the row asks for an ad";
    EXPECT_FALSE(health->IsInteractable());
    EXPECT_FALSE(ButtonAt(run, kPanel + "Offline Earnings")->IsInteractable()) << "every short row waits alike";
    ASSERT_TRUE(ads.CompleteHeldLoad(unit, ScriptedAdService::LoadOutcome::Fill));
    run.Frames(2);
    EXPECT_TRUE(health->IsInteractable());
    run.Tap(kPanel + "Health");
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("ShowRewardedAd:" + unit), 1);
    ASSERT_TRUE(ads.GrantReward());
    ASSERT_TRUE(ads.CloseAd());
    run.Frames(2);
    EXPECT_EQ(UpgradeManager::HPLevel(), 3) << "the ad paid";
}

TEST(RewardedAdButtons, TheWinScreensClaimIsGreyedUntilAnAdArrives) {
    test::GameRun run;
    run.LaunchToLevel();
    ScriptedAdService& ads = run.services.Ads();
    const std::string unit = AdManager::instance->rewardedAdUnitId;
    run.TouchPlayfield();
    StarveAds(run);
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    // The level's own ad was used up by nothing; a show and close of it leaves none ready.
    if (AdManager::instance->IsRewardedVideoReady()) {
        run.Seconds(0.5f);
        run.Tap(kWin + "Watch Ad Button");
        run.Frames(2);
        ASSERT_TRUE(ads.CloseAd());
        run.Frames(2);
    }
    run.Seconds(1);
    ASSERT_FALSE(AdManager::instance->IsRewardedVideoReady());
    engine::Button* claim = ButtonAt(run, kWin + "Watch Ad Button");
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->IsInteractable());
    ads.ClearCalls();
    run.Tap(kWin + "Watch Ad Button");
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("ShowRewardedAd:" + unit), 0);
    auto* bar = run.world.FindObjectOfType<MultiplierManager>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->RewardCollected());

    ads.SetDefaultLoadOutcome(ScriptedAdService::LoadOutcome::Fill);
    AdManager::instance->LoadRewardedAd();
    ASSERT_TRUE(run.RunUntil([&] { return claim->IsInteractable(); }, 120));
    run.Tap(kWin + "Watch Ad Button");
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("ShowRewardedAd:" + unit), 1);
    ASSERT_TRUE(ads.GrantReward());
    ASSERT_TRUE(ads.CloseAd());
    run.Frames(2);
    EXPECT_TRUE(bar->RewardCollected());
}
