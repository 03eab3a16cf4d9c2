// The fail screen's revive offer is honest about its ad: the button can be pressed only while a rewarded
// ad is ready, the offer asks for one at once when none is, and the button lights up when one arrives.

#include "GameRun.h"

#include "engine/ui/Button.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sdk::ScriptedAdService;
using Vantora::State;
using Vantora::StateManager;

const std::string kOffer = "Canvas/Safe Area/Fail Screen/Revive Offer/";

}  // namespace

TEST(ReviveOffer, TheButtonWaitsForARewardedAdAndRevivesOnceOneIsReady) {
    test::GameRun run;
    ScriptedAdService& ads = run.services.Ads();
    ads.SetDefaultLoadOutcome(ScriptedAdService::LoadOutcome::NoFill);
    run.LaunchToLevel();
    const std::string unit = AdManager::instance->rewardedAdUnitId;
    run.TouchPlayfield();
    // Failed loads back off further each time (one counter for every unit): by now the next try is far off.
    run.Seconds(20);
    ASSERT_FALSE(AdManager::instance->IsRewardedVideoReady());

    ads.SetDefaultLoadOutcome(ScriptedAdService::LoadOutcome::Hold);
    ads.ClearCalls();
    run.Hero().Die();
    int loadsBeforeOffer = -1;
    ASSERT_TRUE(run.RunUntil([&] {
        if (StateManager::currentState == State::Revive) return true;
        loadsBeforeOffer = ads.CallCount("LoadRewardedAd:" + unit);
        return false;
    }));
    EXPECT_EQ(loadsBeforeOffer, 0) << "no retry came on its own before the offer";
    EXPECT_EQ(ads.CallCount("LoadRewardedAd:" + unit), 1) << "the offer asks for an ad at once";

    auto* button = run.Find(kOffer + "Revive Button")->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsInteractable()) << "no ad is ready: the button is greyed";
    run.Tap(kOffer + "Revive Button");
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("ShowRewardedAd:" + unit), 0);
    EXPECT_EQ(StateManager::currentState, State::Revive);

    ASSERT_TRUE(ads.CompleteHeldLoad(unit, ScriptedAdService::LoadOutcome::Fill));
    run.Frames(2);
    EXPECT_TRUE(button->IsInteractable()) << "the ad arrived while the offer counts down";
    run.Tap(kOffer + "Revive Button");
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("ShowRewardedAd:" + unit), 1);
    ASSERT_TRUE(ads.GrantReward());
    ASSERT_TRUE(ads.CloseAd());
    run.Frames(2);
    EXPECT_EQ(StateManager::currentState, State::Game);
    EXPECT_FALSE(run.Game().Finished) << "the hero plays on";
}

TEST(ReviveOffer, AReadyAdLeavesTheButtonLitAndAsksForNoOther) {
    test::GameRun run;
    run.LaunchToLevel();
    ScriptedAdService& ads = run.services.Ads();
    const std::string unit = AdManager::instance->rewardedAdUnitId;
    ASSERT_TRUE(run.RunUntil([] { return AdManager::instance->IsRewardedVideoReady(); }));
    run.TouchPlayfield();
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }));
    ads.ClearCalls();
    run.Frames(2);
    EXPECT_EQ(ads.CallCount("LoadRewardedAd:" + unit), 0);
    auto* button = run.Find(kOffer + "Revive Button")->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsInteractable());
}

// A revived hero that falls again gets the whole offer again: the countdown from 5 and REVIVE, the
// retry button held back until it ends.
TEST(ReviveOffer, ASecondLossAfterARevivePlaysTheWholeOfferAgain) {
    test::GameRun run;
    run.LaunchToLevel();
    run.TouchPlayfield();
    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE(loss);
        run.Hero().Die();
        ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }));
        run.Seconds(0.5f);  // the offer scales in
        EXPECT_TRUE(run.IsShown(kOffer + "Revive Button"));
        EXPECT_EQ(run.TextOf(kOffer + "Revive Timer"), "5");
        EXPECT_FALSE(run.IsShown("Canvas/Safe Area/Fail Screen/Retry Button")) << "retry waits for the countdown";
        run.ReviveByWatchingAd();
        ASSERT_EQ(StateManager::currentState, State::Game);
        run.TouchPlayfield();
        // Longer than the offer's countdown: a countdown left running would end the offer meanwhile.
        run.Seconds(8);
    }
}
