// The placeholder ad service: configured delays, fill, failures and revenue, and the model the UI
// draws (a countdown in real time, when it may close, whether it swallows input).

#include "SdkTestSupport.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/network/ScriptedReachability.h"

#include <gtest/gtest.h>

namespace {

using sdktest::AdJournal;
using sdktest::Loop;
using Lines = std::vector<std::string>;

const std::string kUnit = "0123456789abcdef";

// Zero delays let a load finish within the two frames that the tests step, while the countdowns
// stay long enough to measure. The fixed seed makes the random fill decisions repeat from run to
// run.
sdk::AdsConfig Quick() {
    sdk::AdsConfig c;
    c.initializeDelaySeconds = 0.0;
    c.loadDelaySeconds = 0.0;
    c.interstitialSeconds = 2.0;
    c.rewardedSeconds = 4.0;
    c.seed = 11;
    return c;
}

// Starts the service and clears the journal, so that a test's first line comes from its own calls.
// Members are built in declared order: the loop and the service need the queue, and the journal
// needs the service and the loop. A network passed in must outlive the fixture.
struct Fixture {
    explicit Fixture(sdk::AdsConfig c, const sdk::Reachability* network = nullptr)
        : ads(queue, c, network), journal(ads, loop) {
        ads.Initialize();
        loop.Frames(2);
        journal.Clear();
    }
    void Load(sdk::AdFormat format) {
        format == sdk::AdFormat::Rewarded ? ads.LoadRewardedAd(kUnit) : ads.LoadInterstitial(kUnit);
    }
    sdk::CallbackQueue queue;
    Loop loop{queue};
    sdk::LocalAdService ads;
    AdJournal journal;
};

TEST(LocalAdService, StartUpAndLoadsTakeTheirConfiguredRealTime) {
    struct Case {
        double initialize, load;
    };
    for (Case c : {Case{0.5, 1.0}, Case{2.0, 0.25}}) {
        sdk::AdsConfig config = Quick();
        config.initializeDelaySeconds = c.initialize;
        config.loadDelaySeconds = c.load;
        sdk::CallbackQueue queue;
        Loop loop(queue);
        sdk::LocalAdService ads(queue, config);
        ads.Initialize();
        // Brackets the delay from both sides. For 0.5 seconds the service must still be waiting at
        // 0.45 and be ready at 0.55; the load is measured the same way, from the moment it is
        // requested.
        loop.Run(c.initialize - 0.05);
        EXPECT_FALSE(ads.IsInitialized()) << c.initialize;
        loop.Run(0.1);
        EXPECT_TRUE(ads.IsInitialized()) << c.initialize;
        ads.LoadInterstitial(kUnit);
        loop.Run(c.load - 0.05);
        EXPECT_FALSE(ads.IsInterstitialReady(kUnit)) << c.load;
        loop.Run(0.1);
        EXPECT_TRUE(ads.IsInterstitialReady(kUnit)) << c.load;
    }
}

TEST(LocalAdService, FillRateAndFirstFailuresDecideLoads) {
    struct Case {
        double fillRate;
        int failFirst;
        int loads;
        int minFilled, maxFilled;
    };
    // Three forced failures out of ten loads leave 7 filled. At a fill rate of 0.5, 400 loads give
    // 200 on average with a standard deviation of 10, so 150 to 250 is five deviations either way.
    for (Case c : {Case{1.0, 0, 20, 20, 20}, Case{0.0, 0, 20, 0, 0}, Case{1.0, 3, 10, 7, 7},
                   Case{0.5, 0, 400, 150, 250}}) {
        sdk::AdsConfig config = Quick();
        config.fillRate = c.fillRate;
        config.failFirstLoads = c.failFirst;
        Fixture f(config);
        int filled = 0;
        for (int i = 0; i < c.loads; ++i) {
            f.ads.LoadRewardedAd(kUnit);
            f.loop.Frames(2);
            if (f.ads.IsRewardedAdReady(kUnit)) {
                ++filled;
                // The ad has to be used up before the next round, or its readiness would still be
                // true then and be counted again. Rewarded ads are used because they can be closed
                // at once, where an interstitial would refuse for two seconds.
                f.ads.ShowRewardedAd(kUnit);
                f.loop.Frame();
                ASSERT_TRUE(f.ads.CloseAd());
                f.loop.Frames(2);
            }
        }
        EXPECT_GE(filled, c.minFilled) << c.fillRate << " " << c.failFirst;
        EXPECT_LE(filled, c.maxFilled) << c.fillRate << " " << c.failFirst;
        if (c.failFirst > 0) {
            for (int i = 0; i < c.failFirst; ++i) EXPECT_EQ(f.journal.lines[i], "rewarded.loadFailed");
            EXPECT_EQ(f.journal.lines[c.failFirst], "rewarded.loaded");
        }
    }
}

TEST(LocalAdService, ImpressionsCarryTheConfiguredRevenueAndNetwork) {
    sdk::AdsConfig config = Quick();
    config.networkName = "Desk";
    config.interstitialRevenue = 0.0125;
    config.rewardedRevenue = 0.05;
    config.bannerRevenue = 0.0003;
    struct Case {
        sdk::AdFormat format;
        double revenue;
        const char* placement;
    };
    for (Case c : {Case{sdk::AdFormat::Interstitial, 0.0125, "placeholder-inter"},
                   Case{sdk::AdFormat::Rewarded, 0.05, "placeholder-rewarded"}}) {
        Fixture f(config);
        f.Load(c.format);
        f.loop.Frames(2);
        c.format == sdk::AdFormat::Rewarded ? f.ads.ShowRewardedAd(kUnit) : f.ads.ShowInterstitial(kUnit);
        // One frame delivers displayed and then revenue, which is why the last journal line is the
        // revenue event.
        f.loop.Frame();
        ASSERT_EQ(f.journal.lines.back(),
                  c.format == sdk::AdFormat::Rewarded ? "rewarded.revenue" : "interstitial.revenue");
        EXPECT_DOUBLE_EQ(f.journal.lastInfo.revenue, c.revenue);
        EXPECT_EQ(f.journal.lastInfo.networkName, "Desk");
        EXPECT_EQ(f.journal.lastInfo.networkPlacement, c.placement);
    }
    Fixture f(config);
    f.ads.CreateBanner(kUnit, sdk::BannerPosition::BottomCenter);
    // Shown before its load has finished. The impression has to wait for the load, so loaded comes
    // first and revenue second.
    f.ads.ShowBanner(kUnit);
    f.loop.Frames(3);
    ASSERT_EQ(f.journal.lines, (Lines{"banner.loaded", "banner.revenue"}));
    EXPECT_DOUBLE_EQ(f.journal.lastInfo.revenue, 0.0003);
}

TEST(LocalAdService, PlaceholderCountsDownInRealTimeAndGatesItsCloseButton) {
    struct Case {
        sdk::AdFormat format;
        double countdown;
        bool closableAtOnce;
    };
    for (Case c : {Case{sdk::AdFormat::Interstitial, 2.0, false}, Case{sdk::AdFormat::Rewarded, 4.0, true}}) {
        Fixture f(Quick());
        f.Load(c.format);
        f.loop.Frames(2);
        c.format == sdk::AdFormat::Rewarded ? f.ads.ShowRewardedAd(kUnit) : f.ads.ShowInterstitial(kUnit);
        EXPECT_FALSE(f.ads.CurrentPlaceholder()) << "drawn from the displayed event on";
        EXPECT_TRUE(f.ads.IsShowingFullScreenAd());
        f.loop.Frame();
        auto p = f.ads.CurrentPlaceholder();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->swallowsInput);
        // The countdown starts with the displayed event and not with the request, so the full time
        // is left on this frame.
        EXPECT_NEAR(p->secondsLeft, c.countdown, 1e-6);
        EXPECT_EQ(p->canClose, c.closableAtOnce);
        f.loop.Run(1.0);
        EXPECT_NEAR(f.ads.CurrentPlaceholder()->secondsLeft, c.countdown - 1.0, 0.02);
        if (!c.closableAtOnce) {
            EXPECT_FALSE(f.ads.CloseAd()) << "the close button is not up yet";
        }
        // Comes on top of the second already run, so 3 seconds pass against a countdown of 2, and
        // 5 against 4. secondsLeft must stop at 0 and not reach -1.
        f.loop.Run(c.countdown);
        p = f.ads.CurrentPlaceholder();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->secondsLeft, 0.0);
        EXPECT_TRUE(p->canClose);
        EXPECT_EQ(p->rewardEarned, c.format == sdk::AdFormat::Rewarded);
        ASSERT_TRUE(f.ads.CloseAd());
        // Between CloseAd and the next frame the placeholder is still there but can no longer be
        // closed; the frame that follows removes it.
        EXPECT_FALSE(f.ads.CurrentPlaceholder()->canClose) << "closing already";
        f.loop.Frame();
        EXPECT_FALSE(f.ads.CurrentPlaceholder());
        EXPECT_FALSE(f.ads.IsShowingFullScreenAd());
    }
}

TEST(LocalAdService, AutoCloseEndsTheShowingWithItsCountdown) {
    sdk::AdsConfig config = Quick();
    config.autoClose = true;
    Fixture f(config);
    f.ads.LoadRewardedAd(kUnit);
    f.loop.Frames(2);
    f.ads.ShowRewardedAd(kUnit);
    // Covers the four-second countdown and leaves 0.2 seconds for the frames that deliver
    // displayed at the start and hidden at the end. CloseAd is never called.
    f.loop.Run(4.2);
    EXPECT_EQ(f.journal.lines, (Lines{"rewarded.loaded", "rewarded.displayed", "rewarded.revenue",
                                      "rewarded.reward", "rewarded.hidden"}));
}

TEST(LocalAdService, OfflineLoadsFailButStartUpSucceeds) {
    sdk::ScriptedReachability network;
    network.Set(sdk::NetworkReachability::NotReachable);
    Fixture f(Quick(), &network);
    EXPECT_TRUE(f.ads.IsInitialized());
    f.ads.LoadInterstitial(kUnit);
    f.loop.Frames(2);
    EXPECT_EQ(f.journal.lines, Lines{"interstitial.loadFailed"});
    EXPECT_EQ(f.journal.lastError.code, sdk::AdErrorCode::NoNetwork);

    // Changed after the service was built and must still take effect, so reachability has to be
    // looked up for the load and not remembered from construction or start-up.
    network.Set(sdk::NetworkReachability::ReachableViaCarrierDataNetwork);
    f.ads.LoadInterstitial(kUnit);
    f.loop.Frames(2);
    EXPECT_TRUE(f.ads.IsInterstitialReady(kUnit));
}

}  // namespace
