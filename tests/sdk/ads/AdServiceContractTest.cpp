// The ad service's contract, held by both the scripted double and the local placeholder service.

#include "SdkTestSupport.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ads/ScriptedAdService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using sdk::AdErrorCode;
using sdktest::AdJournal;
using sdktest::Loop;
using Lines = std::vector<std::string>;

const std::string kInter = "0123456789abcdef";
const std::string kRewarded = "fedcba9876543210";
const std::string kBanner = "00112233aabbccdd";

// Failures a test can ask for without knowing which service it runs against; the two rigs
// translate them into their own means.
struct Options {
    bool failFirstLoad = false;
    bool failDisplays = false;
};

// One service under test and the ways to drive it that differ between the two.
class Rig {
public:
    // Rigs are deleted through a unique_ptr to this base, so the destructor must be virtual.
    virtual ~Rig() = default;
    virtual sdk::AdServiceBase& Ads() = 0;
    // Long enough for a start-up or a load to be reported.
    virtual void Settle(Loop& loop) = 0;
    // A displayed rewarded ad gets to the point of paying its reward.
    virtual void EarnReward(Loop& loop) = 0;
    // A displayed interstitial gets to the point where it may be closed.
    virtual void ReachClosable(Loop& loop) = 0;

    // Lives in the base because base members are built before and destroyed after those of the
    // derived rigs, whose ad services are constructed with this queue.
    sdk::CallbackQueue queue;
};

class ScriptedRig : public Rig {
public:
    // Scripts one NoFill for the interstitial and one for the rewarded unit, so the first load of
    // either fails and a retry can fill. ads has its own initialiser and is therefore ready before
    // this body runs.
    explicit ScriptedRig(Options o) {
        if (o.failFirstLoad) {
            ads.ScriptLoads(kInter, {sdk::ScriptedAdService::LoadOutcome::NoFill});
            ads.ScriptLoads(kRewarded, {sdk::ScriptedAdService::LoadOutcome::NoFill});
        }
        if (o.failDisplays) ads.ScriptDisplays({sdk::ScriptedAdService::DisplayOutcome::Fail});
    }
    sdk::AdServiceBase& Ads() override { return ads; }
    void Settle(Loop& loop) override { loop.Frames(2); }
    // A failing ASSERT leaves this method but not the calling test, which carries on with its own
    // checks.
    void EarnReward(Loop& loop) override { ASSERT_TRUE(ads.GrantReward()); }
    // Empty because the scripted service lets an interstitial be closed as soon as it is
    // displayed.
    void ReachClosable(Loop&) override {}

    sdk::ScriptedAdService ads{queue};
};

class LocalRig : public Rig {
public:
    // Static, so that it can run in the constructor's initialiser list, before the rig exists. The
    // fixed fill rate and the failure rates of 0 or 1 leave nothing to chance. The times here and
    // those in Settle, EarnReward and ReachClosable belong together: raising a delay means raising
    // the matching run.
    static sdk::AdsConfig ConfigFor(Options o) {
        sdk::AdsConfig c;
        c.initializeDelaySeconds = 0.5;
        c.loadDelaySeconds = 1.0;
        c.fillRate = 1.0;
        c.failFirstLoads = o.failFirstLoad ? 1 : 0;
        c.displayFailRate = o.failDisplays ? 1.0 : 0.0;
        c.interstitialSeconds = 2.0;
        c.rewardedSeconds = 3.0;
        c.seed = 7;
        return c;
    }
    explicit LocalRig(Options o) : ads(queue, ConfigFor(o)) {}
    sdk::AdServiceBase& Ads() override { return ads; }
    // 1.2 seconds covers the 0.5 second start-up as well as the 1.0 second load.
    void Settle(Loop& loop) override { loop.Run(1.2); }
    // Just past the 3.0 second countdown, at whose end the local service pays the reward by
    // itself.
    void EarnReward(Loop& loop) override { loop.Run(3.1); }
    // Just past the 2.0 seconds during which an interstitial refuses to close.
    void ReachClosable(Loop& loop) override { loop.Run(2.1); }

    sdk::LocalAdService ads;
};

struct Maker {
    const char* name;
    std::function<std::unique_ptr<Rig>(Options)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it a Maker would appear as raw bytes.
void PrintTo(const Maker& maker, std::ostream* out) {
    *out << maker.name;
}

class AdServiceContract : public ::testing::TestWithParam<Maker> {
protected:
    // The order matters: the loop needs the rig's queue, and the journal needs both the ad service
    // and the loop. Tests call this themselves, rather than a SetUp, so that they can pass their
    // own Options.
    void Build(Options o = {}) {
        rig = GetParam().make(o);
        loop = std::make_unique<Loop>(rig->queue);
        journal = std::make_unique<AdJournal>(rig->Ads(), *loop);
    }
    sdk::AdServiceBase& Ads() { return rig->Ads(); }
    // Brings the service to the point where ads can be shown, then empties the journal so that a
    // test sees the events of its own showing and no others. Passing false leaves that unit
    // without an ad.
    void StartAndLoad(bool interstitial = true, bool rewarded = true) {
        Ads().Initialize();
        rig->Settle(*loop);
        if (interstitial) Ads().LoadInterstitial(kInter);
        if (rewarded) Ads().LoadRewardedAd(kRewarded);
        rig->Settle(*loop);
        journal->Clear();
    }

    // Members are destroyed in reverse order, so the journal and the loop go before the rig whose
    // service and queue they were built on.
    std::unique_ptr<Rig> rig;
    std::unique_ptr<Loop> loop;
    std::unique_ptr<AdJournal> journal;
};

TEST_P(AdServiceContract, InitialisedArrivesOnALaterFrameNotInsideTheCall) {
    Build();
    Ads().Initialize();
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_FALSE(Ads().IsInitialized());
    rig->Settle(*loop);
    EXPECT_EQ(journal->lines, Lines{"initialized"});
    EXPECT_GE(journal->frames[0], 1);
    EXPECT_TRUE(Ads().IsInitialized());

    Ads().Initialize();  // a second start-up reports nothing more
    rig->Settle(*loop);
    EXPECT_EQ(journal->lines, Lines{"initialized"});
}

TEST_P(AdServiceContract, ReadinessTurnsTrueWithTheLoadedEvent) {
    Build();
    Ads().Initialize();
    rig->Settle(*loop);
    journal->Clear();
    Ads().LoadRewardedAd(kRewarded);
    EXPECT_FALSE(Ads().IsRewardedAdReady(kRewarded));
    // Steps single frames to catch the exact moment of change: readiness must still be false
    // before the frame that delivers the event and true right after it. The limit of 600 turns a
    // load that never reports into a failure instead of an endless loop.
    for (int i = 0; i < 600 && journal->lines.empty(); ++i) {
        EXPECT_FALSE(Ads().IsRewardedAdReady(kRewarded));
        loop->Frame();
    }
    EXPECT_EQ(journal->lines, Lines{"rewarded.loaded"});
    EXPECT_TRUE(Ads().IsRewardedAdReady(kRewarded));
    EXPECT_FALSE(Ads().IsInterstitialReady(kRewarded)) << "readiness is per unit kind";
    EXPECT_EQ(journal->lastInfo.adUnitId, kRewarded);
    EXPECT_EQ(journal->lastInfo.adFormat, "REWARDED");
}

TEST_P(AdServiceContract, RewardedShowingRunsItsWholeSequenceRewardBeforeHidden) {
    Build();
    StartAndLoad();
    ASSERT_TRUE(Ads().IsRewardedAdReady(kRewarded));
    // The request uses up the ad and claims the screen at once, but its events wait for the next
    // frame. That one frame brings displayed and revenue together, in this order.
    Ads().ShowRewardedAd(kRewarded, "revive");
    EXPECT_TRUE(Ads().IsShowingFullScreenAd()) << "input belongs to the ad from the request on";
    EXPECT_FALSE(Ads().IsRewardedAdReady(kRewarded)) << "a shown ad is used up";
    EXPECT_TRUE(journal->lines.empty());
    loop->Frame();
    EXPECT_EQ(journal->lines, (Lines{"rewarded.displayed", "rewarded.revenue"}));
    EXPECT_EQ(journal->lastInfo.placement, "revive");
    EXPECT_GT(journal->lastInfo.revenue, 0.0);

    rig->EarnReward(*loop);
    ASSERT_TRUE(Ads().CloseAd());
    EXPECT_TRUE(Ads().IsShowingFullScreenAd()) << "until hidden is delivered";
    loop->Frames(2);
    EXPECT_EQ(journal->lines,
              (Lines{"rewarded.displayed", "rewarded.revenue", "rewarded.reward", "rewarded.hidden"}));
    EXPECT_FALSE(Ads().IsShowingFullScreenAd());
    EXPECT_FALSE(Ads().CloseAd()) << "nothing follows hidden";
    // Extra frames would bring out a stray event after hidden; the count has to stay at four.
    loop->Frames(5);
    EXPECT_EQ(journal->lines.size(), 4u);
}

TEST_P(AdServiceContract, InterstitialShowingRunsItsWholeSequence) {
    Build();
    StartAndLoad();
    Ads().ShowInterstitial(kInter);
    loop->Frame();
    EXPECT_TRUE(Ads().ClickAd());
    rig->ReachClosable(*loop);
    // Asked while the ad is displayed and not yet closing, so the refusal comes from the format
    // and not from the state of the showing.
    EXPECT_FALSE(Ads().GrantReward()) << "an interstitial pays no reward";
    ASSERT_TRUE(Ads().CloseAd());
    loop->Frames(2);
    EXPECT_EQ(journal->lines, (Lines{"interstitial.displayed", "interstitial.revenue", "interstitial.clicked",
                                     "interstitial.hidden"}));
    EXPECT_EQ(journal->lastInfo.adFormat, "INTER");
    EXPECT_FALSE(Ads().IsShowingFullScreenAd());
}

TEST_P(AdServiceContract, RewardedClosedBeforeItsRewardEndsWithoutOne) {
    Build();
    StartAndLoad();
    Ads().ShowRewardedAd(kRewarded);
    loop->Frame();
    ASSERT_TRUE(Ads().CloseAd());
    EXPECT_FALSE(Ads().GrantReward()) << "no reward once closing";
    // Five seconds runs past the local rig's three-second countdown, so a reward timer that was
    // still alive after closing would show up in the journal.
    loop->Run(5.0);
    EXPECT_EQ(journal->lines, (Lines{"rewarded.displayed", "rewarded.revenue", "rewarded.hidden"}));
}

TEST_P(AdServiceContract, ShowingWithoutAReadyAdFailsToDisplayAndChangesNothing) {
    Build();
    // Loads the interstitial alone, which leaves the rewarded unit known but empty.
    StartAndLoad(true, false);
    Ads().ShowRewardedAd(kRewarded);
    EXPECT_FALSE(Ads().IsShowingFullScreenAd());
    loop->Frames(2);
    EXPECT_EQ(journal->lines, Lines{"rewarded.displayFailed"});
    EXPECT_EQ(journal->lastError.code, AdErrorCode::NotReady);
    EXPECT_TRUE(Ads().IsInterstitialReady(kInter)) << "the other unit keeps its ad";
}

TEST_P(AdServiceContract, SecondShowingWhileOneIsOnScreenFailsAlone) {
    Build();
    StartAndLoad();
    Ads().ShowInterstitial(kInter);
    loop->Frame();
    Ads().ShowRewardedAd(kRewarded);
    loop->Frame();
    EXPECT_EQ(journal->lines.back(), "rewarded.displayFailed");
    EXPECT_EQ(journal->lastError.code, AdErrorCode::AlreadyShowing);
    // A refused request must not consume the loaded ad, unlike an accepted one, which clears
    // readiness immediately.
    EXPECT_TRUE(Ads().IsRewardedAdReady(kRewarded));
    ASSERT_NE(Ads().CurrentShowing(), nullptr);
    EXPECT_EQ(Ads().CurrentShowing()->adUnitId, kInter);
}

TEST_P(AdServiceContract, DisplayFailureEndsTheShowing) {
    // For the scripted rig this scripts one failing display; for the local rig it sets a failure
    // rate of 1. One showing is enough to meet either.
    Build({.failDisplays = true});
    StartAndLoad();
    Ads().ShowRewardedAd(kRewarded);
    loop->Frames(2);
    EXPECT_EQ(journal->lines, Lines{"rewarded.displayFailed"});
    EXPECT_EQ(journal->lastError.code, AdErrorCode::DisplayFailed);
    EXPECT_EQ(journal->lastInfo.revenue, 0.0) << "no impression, no revenue";
    EXPECT_FALSE(Ads().IsShowingFullScreenAd());
    EXPECT_FALSE(Ads().CloseAd());
    loop->Run(5.0);
    EXPECT_EQ(journal->lines.size(), 1u) << "nothing follows display failed";
}

TEST_P(AdServiceContract, LoadFailureThenRetryFills) {
    // The first load fails on both rigs, by a scripted NoFill or by failFirstLoads = 1, and the
    // second one fills. The service does not retry by itself; the test has to ask again.
    Build({.failFirstLoad = true});
    Ads().Initialize();
    rig->Settle(*loop);
    journal->Clear();
    Ads().LoadInterstitial(kInter);
    rig->Settle(*loop);
    EXPECT_EQ(journal->lines, Lines{"interstitial.loadFailed"});
    EXPECT_FALSE(Ads().IsInterstitialReady(kInter));
    Ads().LoadInterstitial(kInter);
    rig->Settle(*loop);
    EXPECT_EQ(journal->lines, (Lines{"interstitial.loadFailed", "interstitial.loaded"}));
    EXPECT_TRUE(Ads().IsInterstitialReady(kInter));
}

TEST_P(AdServiceContract, LoadBeforeStartUpFails) {
    Build();
    Ads().LoadInterstitial(kInter);
    // Two frames suffice on either rig, so this refusal does not wait out the local load delay of
    // one second. It still arrives through the queue, as a load failure event.
    loop->Frames(2);
    EXPECT_EQ(journal->lines, Lines{"interstitial.loadFailed"});
    EXPECT_EQ(journal->lastError.code, AdErrorCode::NotInitialized);
}

TEST_P(AdServiceContract, ControlsRefuseWhatTheShowingCannotTake) {
    Build();
    StartAndLoad();
    EXPECT_FALSE(Ads().ClickAd());
    EXPECT_FALSE(Ads().CloseAd());
    // Follows one showing through its states: requested, when neither closing nor a reward is
    // possible; displayed, when it is too late for the display to fail; and rewarded, when a
    // second reward is refused.
    Ads().ShowRewardedAd(kRewarded);
    EXPECT_FALSE(Ads().CloseAd()) << "not displayed yet";
    EXPECT_FALSE(Ads().GrantReward()) << "not displayed yet";
    loop->Frame();
    EXPECT_FALSE(Ads().FailDisplay()) << "already displayed";
    // The reward comes from GrantReward on the scripted rig and from the countdown on the local
    // one. In both cases the next GrantReward must return false.
    rig->EarnReward(*loop);
    EXPECT_FALSE(Ads().GrantReward()) << "one reward per showing";
    loop->Frames(2);
    EXPECT_EQ(std::count(journal->lines.begin(), journal->lines.end(), "rewarded.reward"), 1);
}

TEST_P(AdServiceContract, BannerIsCreatedColouredShownAndHidden) {
    Build();
    Ads().Initialize();
    rig->Settle(*loop);
    journal->Clear();
    Ads().CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    Ads().SetBannerBackgroundColor(kBanner, engine::Color::black);
    rig->Settle(*loop);
    const auto* banner = Ads().FindBanner(kBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->background, engine::Color::black);
    EXPECT_TRUE(banner->loaded);
    // Being loaded is not enough: Drawn stays false until ShowBanner is called, and no revenue is
    // reported before that either.
    EXPECT_FALSE(banner->Drawn()) << "a new banner waits to be shown";
    EXPECT_EQ(journal->lines, Lines{"banner.loaded"});

    Ads().ShowBanner(kBanner);
    Ads().ShowBanner(kBanner);  // already up: no second impression
    loop->Frames(2);
    EXPECT_TRUE(Ads().FindBanner(kBanner)->Drawn());
    EXPECT_EQ(journal->lines, (Lines{"banner.loaded", "banner.revenue"}));
    EXPECT_EQ(journal->lastInfo.adFormat, "BANNER");

    Ads().HideBanner(kBanner);
    EXPECT_FALSE(Ads().FindBanner(kBanner)->Drawn());
    // A hidden banner takes no clicks, although it still exists and FindBanner still returns it.
    EXPECT_FALSE(Ads().ClickBanner(kBanner));
    Ads().DestroyBanner(kBanner);
    EXPECT_EQ(Ads().FindBanner(kBanner), nullptr);
}

TEST_P(AdServiceContract, RecreatingABannerReplacesIt) {
    Build();
    Ads().Initialize();
    rig->Settle(*loop);
    Ads().CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    // Colour and visibility are set to values other than a new banner's, so that the checks after
    // re-creation can tell a fresh banner from a reused one.
    Ads().SetBannerBackgroundColor(kBanner, engine::Color::black);
    Ads().ShowBanner(kBanner);
    rig->Settle(*loop);
    journal->Clear();

    Ads().CreateBanner(kBanner, sdk::BannerPosition::TopLeft);
    // Two loads are now under way for one unit id. The first belongs to a banner that has been
    // replaced, and its result must be dropped, leaving a single loaded event instead of two.
    Ads().CreateBanner(kBanner, sdk::BannerPosition::TopCenter);  // while the first replacement loads
    const auto* banner = Ads().FindBanner(kBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Ads().Banners().size(), 1u);
    EXPECT_FALSE(banner->visible);
    EXPECT_FALSE(banner->loaded);
    EXPECT_EQ(banner->position, sdk::BannerPosition::TopCenter);
    EXPECT_EQ(banner->background, engine::Color::clear);
    rig->Settle(*loop);
    EXPECT_EQ(journal->lines, Lines{"banner.loaded"}) << "only the last banner's load is reported";
}

// Runs the tests above once per Maker. The last argument turns the Maker's name into the test
// name's suffix, which GoogleTest requires to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Services, AdServiceContract,
    ::testing::Values(
        Maker{"Scripted", [](Options o) -> std::unique_ptr<Rig> { return std::make_unique<ScriptedRig>(o); }},
        Maker{"Local", [](Options o) -> std::unique_ptr<Rig> { return std::make_unique<LocalRig>(o); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
