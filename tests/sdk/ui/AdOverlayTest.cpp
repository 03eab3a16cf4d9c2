// The placeholder ads drawn with the game UI, headless on the 540x960 screen: the full-screen ad's
// countdown in real time, its buttons driving the local service, the pointer kept from the game's UI
// while it shows, and banner strips following the service across scene loads.

#include "engine/ui/UiTestSupport.h"
#include "support/Recorder.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/CallbackQueue.h"
#include "sdk/ServicePump.h"
#include "sdk/ads/LocalAdService.h"
#include "sdk/ui/AdOverlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::GameObject;
using engine::Vector2;
using sdk::AdFormat;

const std::string kUnit = "5c8e1a7f3d9b0246";
const std::string kBanner = "3f9a2c7d1e4b8a60";
// The frame rate Seconds() assumes when it turns a duration into a number of frames.
constexpr int kPerSecond = 60;

// No delays and certain fills make an ad ready within a few frames. The countdowns, 3 s and 4 s,
// are what the expected texts and sample times below are worked out from, so changing them changes
// those too.
sdk::AdsConfig Quick() {
    sdk::AdsConfig c;
    c.initializeDelaySeconds = 0.0;
    c.loadDelaySeconds = 0.0;
    c.fillRate = 1.0;
    c.interstitialSeconds = 3.0;
    c.rewardedSeconds = 4.0;
    c.seed = 5;
    return c;
}

// Corners 0 and 2 lie opposite each other, so their mean is the centre: a strip from (0, 0) to
// (540, 75) gives (270, 37.5).
Vector2 CentreOf(const GameObject& object) {
    auto corners = object.GetComponent<engine::UiRect>()->WorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// A World as the game sets it up (input, UI, then the service pump) with the overlay over one local
// ad service, and what the service reports counted.
class OverlayRun {
public:
    // The handlers are connected before Initialize(), so no event can slip past the counters, and
    // two frames then let the pump work the queue before a test loads anything.
    explicit OverlayRun(sdk::AdsConfig config = Quick()) : ads(std::make_unique<sdk::LocalAdService>(queue, config)) {
        ui.world.AddSubsystem<sdk::ServicePump>(queue);
        overlay = sdk::AdOverlay::Create(*ads);
        ads->rewarded.receivedReward.Connect(
            [this](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { ++rewards; });
        // The list's element type is deduced, which needs both pointers to have the same type, so
        // the rewarded events are cast to the base they share with the interstitial's. Both
        // formats feed the same two counters.
        for (sdk::AdService::FullScreenEvents* events :
             {static_cast<sdk::AdService::FullScreenEvents*>(&ads->rewarded), &ads->interstitial}) {
            events->hidden.Connect([this](const std::string&, const sdk::AdInfo&) { ++hidden; });
            events->clicked.Connect([this](const std::string&, const sdk::AdInfo&) { ++clicks; });
        }
        ads->banner.clicked.Connect([this](const std::string&, const sdk::AdInfo&) { ++bannerClicks; });
        ads->Initialize();
        Frames(2);
    }

    void Frames(int n) { ui.world.StepFrames(n); }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product such
    // as 3.8 * 60 comes out just under 228.
    void Seconds(double s) { Frames(static_cast<int>(s * kPerSecond + 0.5)); }

    // Loaded, shown, and on screen.
    void ShowAd(AdFormat format) {
        format == AdFormat::Rewarded ? ads->LoadRewardedAd(kUnit) : ads->LoadInterstitial(kUnit);
        Frames(2);
        format == AdFormat::Rewarded ? ads->ShowRewardedAd(kUnit) : ads->ShowInterstitial(kUnit);
        // Stepping one frame at a time stops at the first frame with the ad on screen, so a
        // Seconds() that follows counts from there.
        for (int i = 0; i < 5 && !overlay->IsFullScreenAdShown(); ++i) Frames(1);
        ASSERT_TRUE(overlay->IsFullScreenAdShown());
    }

    void Tap(const GameObject& object) { ui.Tap(CentreOf(object)); }
    std::string Countdown() const { return overlay->CountdownText()->text; }

    // Declared first because the service and the pump are both given it: members are destroyed in
    // reverse, so the queue outlives them.
    sdk::CallbackQueue queue;
    // Held by pointer so that a test can destroy the service while the overlay is still there.
    std::unique_ptr<sdk::LocalAdService> ads;
    test::UiWorld ui;  // after the service: the World goes first
    sdk::AdOverlay* overlay = nullptr;
    int rewards = 0, hidden = 0, clicks = 0, bannerClicks = 0;
};

// A game button covering the whole screen on a canvas of its own.
struct GameButton {
    GameButton(test::UiWorld& ui, int sortingOrder) {
        engine::Canvas* canvas = ui.MakeCanvas("Game Canvas");
        canvas->sortingOrder = sortingOrder;
        engine::UiImage* image = ui.MakeImage("Play", &canvas->GetTransform(), {});
        image->GetUiRect().Stretch();
        // The listener keeps this, so a GameButton has to stay alive and in place as long as its
        // button can be tapped.
        image->GetGameObject().AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
    }
    int clicks = 0;
};

// The countdown shows the time left rounded up. A rewarded ad of 4 s has 3.5 s left at 0.5 s and
// shows 4, has 0.5 s left at 3.5 s and shows 1, and at 4.5 s shows the check mark.
TEST(AdOverlay, CountsDownInRealTimeWhileGameTimeIsStopped) {
    // Sampled half-way through each second since the ad came up.
    struct Case {
        AdFormat format;
        std::vector<std::string> shown;  // at 0.5 s, 1.5 s, ...
        int rewardsAtEnd;
    };
    const std::string done = "\u2713";
    for (const Case& c : {Case{AdFormat::Rewarded, {"4", "3", "2", "1", done}, 1},
                          Case{AdFormat::Interstitial, {"3", "2", "1", done}, 0}}) {
        OverlayRun run;
        engine::Time::timeScale = 0.0f;  // as the game stops itself for a full-screen ad
        run.ShowAd(c.format);
        // Compared exactly at the end, which works for a float because a time scale of 0 adds
        // nothing to it.
        float gameTime = engine::Time::time;
        run.Seconds(0.5);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            bool last = i + 1 == c.shown.size();
            EXPECT_EQ(run.Countdown(), c.shown[i]) << "at " << i << ".5 s";
            // The reward is due as soon as the countdown is over, while the ad is still open; it
            // does not wait for the close button.
            EXPECT_EQ(run.rewards, last ? c.rewardsAtEnd : 0) << "at " << i << ".5 s";
            // An interstitial closes only once its countdown is over; a rewarded ad at any time.
            bool closable = c.format == AdFormat::Rewarded || last;
            EXPECT_EQ(run.overlay->CloseButton()->GetGameObject().ActiveSelf(), closable) << "at " << i << ".5 s";
            run.Seconds(1.0);
        }
        EXPECT_EQ(engine::Time::time, gameTime) << "game time stayed stopped";
        // The loop has run one second past the last sample: 5.5 s for the rewarded ad, 4.5 s for
        // the interstitial.
        EXPECT_TRUE(run.overlay->IsFullScreenAdShown()) << "nothing closes it unasked";
        // The scale is global and outlives the run, so it is put back before the next case and the
        // next test.
        engine::Time::timeScale = 1.0f;
    }
}

TEST(AdOverlay, StatusSaysWhatClosingDoes) {
    struct Case {
        AdFormat format;
        double at;
        std::string status;
    };
    // Each format is sampled on both sides of its countdown's end. The seconds in the text are
    // rounded up as well: 1.5 s into a 4 s ad leaves 2.5 s, written as 3.
    for (const Case& c : {Case{AdFormat::Rewarded, 1.5, "Reward in 3 s. Closing now forfeits it."},
                          Case{AdFormat::Rewarded, 4.5, "Earned 1 reward. Close when ready."},
                          Case{AdFormat::Interstitial, 0.5, "You can close this ad in 3 s."},
                          Case{AdFormat::Interstitial, 3.5, "You can close this ad now."}}) {
        OverlayRun run;
        run.ShowAd(c.format);
        run.Seconds(c.at);
        EXPECT_EQ(run.overlay->StatusText()->text, c.status) << c.at;
    }
}

TEST(AdOverlay, CloseButtonEndsTheAdAndTheRewardNeedsTheWholeCountdown) {
    struct Case {
        AdFormat format;
        double closeAt;
        int rewards;
    };
    // 3.8 s is just short of the rewarded ad's 4 s and must pay nothing. The interstitial is
    // closed at 3.5 s because its close button is not active before 3 s.
    for (const Case& c : {Case{AdFormat::Rewarded, 1.0, 0}, Case{AdFormat::Rewarded, 3.8, 0},
                          Case{AdFormat::Rewarded, 4.5, 1}, Case{AdFormat::Interstitial, 3.5, 0}}) {
        OverlayRun run;
        run.ShowAd(c.format);
        run.Seconds(c.closeAt);
        run.Tap(run.overlay->CloseButton()->GetGameObject());
        // Gives the tap's close time to come back from the service as a hidden event.
        run.Frames(2);
        EXPECT_EQ(run.hidden, 1) << c.closeAt;
        EXPECT_EQ(run.rewards, c.rewards) << c.closeAt;
        EXPECT_FALSE(run.overlay->IsFullScreenAdShown()) << c.closeAt;
        EXPECT_FALSE(run.overlay->IsBlockingInput()) << c.closeAt;
        EXPECT_FALSE(run.ads->IsShowingFullScreenAd()) << c.closeAt;
        // The countdown of an ad that is gone pays nothing later.
        run.Seconds(5.0);
        // Even the ad closed after 1.0 s is now well past its 4 s mark, so a countdown left
        // running would have paid by this point.
        EXPECT_EQ(run.rewards, c.rewards) << c.closeAt;
    }
}

// The close button becomes active only after the countdown, so a first ad is run to 3.5 s just to
// measure where it sits. That ad is closed through the service, and the second one is tapped on
// the same spot while it still counts down.
TEST(AdOverlay, InterstitialIgnoresTapsWhereTheCloseButtonWillBe) {
    OverlayRun run;
    run.ShowAd(AdFormat::Interstitial);
    run.Seconds(3.5);
    Vector2 closeAt = CentreOf(run.overlay->CloseButton()->GetGameObject());
    run.ads->CloseAd();
    run.Frames(2);

    run.ShowAd(AdFormat::Interstitial);
    run.Seconds(1.0);
    run.ui.Tap(closeAt);
    run.Frames(2);
    EXPECT_TRUE(run.overlay->IsFullScreenAdShown());
    // The one hidden event is the first ad's; a second would mean the early tap had closed this
    // ad.
    EXPECT_EQ(run.hidden, 1);
}

TEST(AdOverlay, LearnMoreReportsAClickAndKeepsTheAd) {
    OverlayRun run;
    run.ShowAd(AdFormat::Rewarded);
    run.Tap(run.overlay->LearnMoreButton()->GetGameObject());
    run.Frames(2);
    EXPECT_EQ(run.clicks, 1);
    EXPECT_TRUE(run.overlay->IsFullScreenAdShown());
}

TEST(AdOverlay, NoPointerEventReachesTheGameWhileAFullScreenAdShows) {
    // The overlay is above the game's canvases whatever order they were given.
    for (int order : {0, 1000, sdk::AdOverlay::kSortingOrder - 1}) {
        OverlayRun run;
        GameButton game(run.ui, order);
        // The centre, two opposite corners and a point low on the screen, so that a blocker
        // covering just the middle would be noticed.
        Vector2 points[] = {{270, 480}, {5, 5}, {535, 955}, {270, 40}};
        for (Vector2 p : points) run.ui.Tap(p);
        // Shows that the game button does get all four taps without an ad; otherwise an unchanged
        // count further down would prove nothing.
        ASSERT_EQ(game.clicks, 4) << order;

        run.ads->LoadRewardedAd(kUnit);
        run.Frames(2);
        // Asked for in an Update, not yet on screen: the next frame's input is already not the game's.
        run.ads->ShowRewardedAd(kUnit);
        // Called by hand, with no frame in between, so that the overlay has seen the service's
        // request but has not yet put the ad on screen.
        run.overlay->Refresh();
        EXPECT_TRUE(run.overlay->IsBlockingInput()) << order;
        EXPECT_FALSE(run.overlay->IsFullScreenAdShown()) << order;
        for (Vector2 p : points) run.ui.Tap(p);
        EXPECT_EQ(game.clicks, 4) << order;
        EXPECT_TRUE(run.overlay->IsFullScreenAdShown()) << order;
        // The point (5, 5) is in the corner, away from the ad's card, so the front hit there has
        // to be the full-screen blocker.
        auto hits = run.ui.ui->RaycastAll(points[1]);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject.Get()->Name(), "Blocker") << order;

        run.Tap(run.overlay->CloseButton()->GetGameObject());
        run.Frames(2);
        EXPECT_EQ(game.clicks, 4) << "the close button's tap is the ad's, " << order;
        // With the ad gone the same four taps count again, taking the total from 4 to 8.
        for (Vector2 p : points) run.ui.Tap(p);
        EXPECT_EQ(game.clicks, 8) << order;
    }
}

TEST(AdOverlay, BannerFollowsTheServiceAcrossSceneLoads) {
    OverlayRun run;
    test::UseSceneBuilders(run.ui.world, {[&](engine::Scene&) { run.ui.MakeCanvas("Level Canvas"); },
                                          [&](engine::Scene&) { run.ui.MakeCanvas("Menu Canvas"); }});
    ASSERT_TRUE(run.ui.world.LoadSceneNow(0));
    const engine::Color background{0.1f, 0.2f, 0.7f, 1.0f};
    run.ads->CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    run.ads->SetBannerBackgroundColor(kBanner, background);
    run.Frames(2);
    EXPECT_EQ(run.overlay->BannerStrip(kBanner), nullptr) << "loaded, not yet asked to show";

    run.ads->ShowBanner(kBanner);
    run.Frames(1);
    engine::UiImage* strip = run.overlay->BannerStrip(kBanner);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->color, background);

    // One step of a sequence on a single run. The banner's state carries over from step to step,
    // so their order matters.
    struct Step {
        int loadScene;  // -1: none
        bool show, hide;
        bool shown;
    };
    // Shown, it survives the load of scene 1; hidden, it stays hidden through the load of scene 0;
    // shown again, it survives another load. A scene load by itself changes nothing.
    for (const Step& s : {Step{1, false, false, true}, Step{-1, false, true, false}, Step{0, false, false, false},
                          Step{-1, true, false, true}, Step{1, false, false, true}}) {
        if (s.loadScene >= 0) {
            ASSERT_TRUE(run.ui.world.LoadSceneNow(s.loadScene));
        }
        if (s.show) run.ads->ShowBanner(kBanner);
        if (s.hide) run.ads->HideBanner(kBanner);
        run.Frames(2);
        // The strip is looked up again by its unit at each step, because the pointer taken earlier
        // need not outlast a hide.
        EXPECT_EQ(run.overlay->BannerStrip(kBanner) != nullptr, s.shown)
            << "scene " << run.ui.world.ActiveScene().BuildIndex();
    }
    // Persistence is what carries the overlay, and the strips below it, through the scene loads
    // above.
    EXPECT_TRUE(run.overlay->GetGameObject().IsPersistent());

    run.ads->DestroyBanner(kBanner);
    run.Frames(2);
    EXPECT_EQ(run.overlay->BannerStrip(kBanner), nullptr);
    // A null BannerStrip() is also what a hidden banner gives, so the child count is needed to
    // tell that the object itself is gone.
    EXPECT_EQ(run.overlay->GetTransform().Find("Banners")->ChildCount(), 0) << "the strip is destroyed";
}

TEST(AdOverlay, BannerSitsWhereItsPositionSays) {
    // Screen pixels on the 540x960 screen: the strip spans the width, the creative (432 wide) is placed across it.
    struct Case {
        sdk::BannerPosition position;
        float stripBottom, stripTop;
        float creativeLeft, creativeRight;
    };
    // The strip is 75 high, so at the top it starts at 960 - 75 = 885 and in the middle at 885 / 2
    // = 442.5. The creative leaves 540 - 432 = 108 free: 54 on each side when centred, none on the
    // left for TopLeft, all of it on the left for CenterRight.
    for (const Case& c : {Case{sdk::BannerPosition::BottomCenter, 0, 75, 54, 486},
                          Case{sdk::BannerPosition::TopLeft, 885, 960, 0, 432},
                          Case{sdk::BannerPosition::CenterRight, 442.5f, 517.5f, 108, 540}}) {
        OverlayRun run;
        run.ads->CreateBanner(kBanner, c.position);
        run.ads->ShowBanner(kBanner);
        run.Frames(2);
        engine::UiImage* strip = run.overlay->BannerStrip(kBanner);
        ASSERT_NE(strip, nullptr);
        // Brings the layout up to date before the corners are read.
        run.ui.ui->UpdateLayout();
        auto s = strip->GetUiRect().WorldCorners();
        EXPECT_NEAR(s[0].x, 0.0f, 0.01f);
        EXPECT_NEAR(s[2].x, 540.0f, 0.01f);
        EXPECT_NEAR(s[0].y, c.stripBottom, 0.01f);
        EXPECT_NEAR(s[2].y, c.stripTop, 0.01f);
        // The creative is the strip's first child; this lookup depends on that order.
        auto creative = strip->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::UiRect>()->WorldCorners();
        EXPECT_NEAR(creative[0].x, c.creativeLeft, 0.01f);
        EXPECT_NEAR(creative[2].x, c.creativeRight, 0.01f);

        // A tap on the creative is the banner's click.
        run.ui.Tap({(creative[0].x + creative[2].x) * 0.5f, (creative[0].y + creative[2].y) * 0.5f});
        run.Frames(1);
        EXPECT_EQ(run.bannerClicks, 1);
    }
}

TEST(AdOverlay, DrawsNothingOnceItsServiceIsGone) {
    OverlayRun run;
    run.ads->CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    run.ads->ShowBanner(kBanner);
    run.ShowAd(AdFormat::Rewarded);
    // Makes sure a strip was there before the service goes, so that finding none afterwards means
    // something.
    ASSERT_NE(run.overlay->BannerStrip(kBanner), nullptr);
    // The service goes before the World here, the reverse of the usual teardown, so the overlay
    // has to live through frames and taps without it.
    run.ads.reset();
    run.Frames(2);
    EXPECT_FALSE(run.overlay->IsFullScreenAdShown());
    EXPECT_FALSE(run.overlay->IsBlockingInput());
    EXPECT_EQ(run.overlay->BannerStrip(kBanner), nullptr);
    run.ui.Tap({270, 480});  // the buttons' calls find no service
}

}  // namespace
