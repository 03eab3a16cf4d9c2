// The scripted ad service: what the tests of the game's ad code rely on beyond the shared contract.

#include "SdkTestSupport.h"
#include "sdk/ads/ScriptedAdService.h"

#include <gtest/gtest.h>

namespace {

using Outcome = sdk::ScriptedAdService::LoadOutcome;
using sdktest::AdJournal;
using sdktest::Loop;
using Lines = std::vector<std::string>;

const std::string kUnit = "0123456789abcdef";

// Members are built from top to bottom and destroyed in reverse. The loop and the service are made
// from the queue, and the journal from the service and the loop, so the queue has to stay first
// and the journal last.
struct Fixture {
    sdk::CallbackQueue queue;
    Loop loop{queue};
    sdk::ScriptedAdService ads{queue};
    AdJournal journal{ads, loop};
};

TEST(ScriptedAdService, NeverInitialisingHoldsTheCallbackUntilDelivered) {
    Fixture f;
    f.ads.SetInitializeOutcome(sdk::ScriptedAdService::InitializeOutcome::Never);
    f.ads.Initialize();
    // Any pending callback would have run within these frames, so an empty journal shows that the
    // callback is held back and not merely late.
    f.loop.Frames(300);
    EXPECT_TRUE(f.journal.lines.empty());
    EXPECT_FALSE(f.ads.IsInitialized());
    f.ads.DeliverInitialized();
    EXPECT_TRUE(f.journal.lines.empty()) << "delivered from the main loop, not inside the call";
    f.loop.Frame();
    EXPECT_EQ(f.journal.lines, Lines{"initialized"});
}

TEST(ScriptedAdService, ScriptedLoadsAreUsedInTurnThenTheDefault) {
    Fixture f;
    f.ads.Initialize();
    f.loop.Frame();
    f.ads.ScriptLoads(kUnit, {Outcome::NoFill, Outcome::NoNetwork, Outcome::Fill});
    f.ads.SetDefaultLoadOutcome(Outcome::NoFill);
    std::vector<sdk::AdErrorCode> errors;
    f.ads.interstitial.loadFailed.Connect(
        [&](const std::string&, const sdk::AdError& e) { errors.push_back(e.code); });
    // Each pass takes one outcome. Pass 1 fails with NoFill, pass 2 with NoNetwork, pass 3 fills,
    // and pass 4 finds the script used up and gets the default NoFill. That makes three errors,
    // four loads and one show.
    for (int i = 0; i < 4; ++i) {
        f.ads.LoadInterstitial(kUnit);
        f.loop.Frame();
        // Only the filled third load gets here. The ad is shown and closed before the fourth load,
        // with a frame after each step so that its callbacks are delivered.
        if (f.ads.IsInterstitialReady(kUnit)) {
            f.ads.ShowInterstitial(kUnit);
            f.loop.Frame();
            f.ads.CloseAd();
            f.loop.Frame();
        }
    }
    EXPECT_EQ(errors,
              (std::vector{sdk::AdErrorCode::NoFill, sdk::AdErrorCode::NoNetwork, sdk::AdErrorCode::NoFill}));
    EXPECT_EQ(f.ads.CallCount("LoadInterstitial"), 4);
    EXPECT_EQ(f.ads.CallCount("ShowInterstitial"), 1);
}

TEST(ScriptedAdService, HeldLoadWaitsForTheTest) {
    Fixture f;
    f.ads.Initialize();
    f.loop.Frame();
    f.journal.Clear();
    f.ads.ScriptLoads(kUnit, {Outcome::Hold});
    f.ads.LoadRewardedAd(kUnit);
    f.loop.Frames(60);
    EXPECT_TRUE(f.journal.lines.empty());
    f.ads.LoadRewardedAd(kUnit);  // still loading: no second request
    // The two load calls left one held load, so the first completion uses it up and the second has
    // nothing to complete and returns false. One loaded line then appears in the journal.
    EXPECT_TRUE(f.ads.CompleteHeldLoad(kUnit, Outcome::Fill));
    EXPECT_FALSE(f.ads.CompleteHeldLoad(kUnit, Outcome::Fill));
    f.loop.Frame();
    EXPECT_EQ(f.journal.lines, Lines{"rewarded.loaded"});
}

TEST(ScriptedAdService, HeldDisplayCanBeDisplayedOrFailed) {
    for (bool fail : {false, true}) {
        Fixture f;
        f.ads.Initialize();
        f.loop.Frame();
        f.ads.LoadRewardedAd(kUnit);
        f.loop.Frame();
        f.journal.Clear();
        f.ads.ScriptDisplays({sdk::ScriptedAdService::DisplayOutcome::Hold});
        f.ads.ShowRewardedAd(kUnit);
        f.loop.Frames(10);
        EXPECT_TRUE(f.journal.lines.empty());
        // A held display already counts as showing, although neither a displayed nor a failed
        // event has been sent yet.
        EXPECT_TRUE(f.ads.IsShowingFullScreenAd());
        EXPECT_TRUE(fail ? f.ads.FailDisplay() : f.ads.Display());
        EXPECT_FALSE(f.ads.Display()) << "decided already";
        f.loop.Frame();
        // Revenue is reported together with a successful display. A failed one produces its
        // failure line alone.
        EXPECT_EQ(f.journal.lines,
                  fail ? Lines{"rewarded.displayFailed"} : (Lines{"rewarded.displayed", "rewarded.revenue"}));
    }
}

TEST(ScriptedAdService, JournalNamesEachCallWithItsUnit) {
    Fixture f;
    f.ads.Initialize();
    f.loop.Frame();
    f.ads.CreateBanner(kUnit, sdk::BannerPosition::BottomCenter);
    f.ads.ShowBanner(kUnit);
    f.ads.HideBanner(kUnit);
    // No frame runs after the banner calls, because the service notes a call when it is made and
    // not when its callbacks are delivered. Initialize has no unit and so no suffix.
    EXPECT_EQ(f.ads.Calls(),
              (Lines{"Initialize", "CreateBanner:" + kUnit, "ShowBanner:" + kUnit, "HideBanner:" + kUnit}));
    EXPECT_EQ(f.ads.CallCount("ShowBanner"), 1);
    EXPECT_EQ(f.ads.CallCount("Show"), 0) << "whole call names only";
}

TEST(ScriptedAdService, ScriptedRevenueAndRewardReachTheEvents) {
    Fixture f;
    f.ads.SetRevenue(sdk::AdFormat::Rewarded, 0.007);
    f.ads.SetNetworkName("Net");
    f.ads.SetReward({"coins", 50});
    f.ads.Initialize();
    f.loop.Frame();
    f.ads.LoadRewardedAd(kUnit);
    f.loop.Frame();
    f.ads.ShowRewardedAd(kUnit);
    f.loop.Frame();
    EXPECT_DOUBLE_EQ(f.journal.lastInfo.revenue, 0.007);
    EXPECT_EQ(f.journal.lastInfo.networkName, "Net");
    // Showing the ad does not pay the reward by itself here. The test grants it while the ad is
    // still open, and the next frame delivers it.
    f.ads.GrantReward();
    f.loop.Frame();
    EXPECT_EQ(f.journal.lastReward.label, "coins");
    EXPECT_EQ(f.journal.lastReward.amount, 50);
}

}  // namespace
