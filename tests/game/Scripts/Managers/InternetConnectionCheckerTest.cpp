/*
 * Checks the watchdog that polls the network, keeps a window up and game time at 0 while offline,
 * and undoes both when the connection returns. The tests switch the fake network service, step
 * frames, and read the window, engine::Time::timeScale and the calls logged by the fake ad
 * service. The network is polled at intervals, every second while offline, so a change shows at
 * the next check and the waits are sized to cover one check plus the window's closing transition.
 */
#include "FlowTestSupport.h"

#include "engine/ui/transition/ScaleTransition.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/InternetConnectionChecker.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using Reach = sdk::NetworkReachability;

class InternetConnectionCheckerTest : public ::testing::Test {
  protected:
    // The window (inactive, with its 0.3 s real-time scale transition) and the watchdog, started on
    // the next frame.
    InternetConnectionChecker& Make(float checkDelay = 10.0f) {
        // Make points window and transition at the newest window, so after a second call the
        // fixture no longer reaches the first.
        window = flow.Child("No Connection Window", nullptr, false);
        transition = window->AddComponent<engine::ScaleTransition>();
        transition->realTime = true;
        transition->out = {0.0f, 0.3f, engine::Ease::EaseIn};
        engine::GameObject* o = engine::GameObject::Create("Connection Checker");
        // The object is inactive while the component is added and its fields are filled in, so the
        // checker starts with its delay and window already set.
        o->SetActive(false);
        auto* checker = o->AddComponent<InternetConnectionChecker>();
        checker->connectionCheckDelay = checkDelay;
        checker->noConnectionWindow = window;
        o->SetActive(true);
        return *checker;
    }
    // Call this while the network is still reachable and before taking a baseline: the manager's
    // own first loads happen here, within the two frames, and must not count as loads made on
    // reconnecting.
    AdManager& Ads() {
        engine::GameObject* o = engine::GameObject::Create("Ad Manager");
        AdManager* ads = o->AddComponent<AdManager>();
        ads->InitializeSDK();
        flow.Frames(2);
        return *ads;
    }
    void Network(Reach r) { flow.services.Network().Set(r); }
    // The count runs over the whole test, so callers compare it with an earlier value.
    int Banners() { return flow.services.Ads().CallCount("CreateBanner"); }
    // Real seconds here are frame seconds: the world steps its clocks by the frame.
    test::FlowWorld flow;
    engine::GameObject* window = nullptr;
    engine::ScaleTransition* transition = nullptr;
};

TEST_F(InternetConnectionCheckerTest, OfflineAtStartTheWindowIsUpInTheFirstFrameAndTimeStands) {
    Network(Reach::NotReachable);
    InternetConnectionChecker& checker = Make();
    flow.Frames(1);
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_FALSE(checker.IsConnected());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(checker.CheckDelay(), 1.0f) << "checked every second while offline";
    flow.Seconds(30.0f);
    EXPECT_TRUE(window->ActiveSelf()) << "nothing but the network closes it";
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

TEST_F(InternetConnectionCheckerTest, BackOnlineTheWindowClosesWithinASecondPlusItsTransitionAndAdsLoadOnce) {
    AdManager& ads = Ads();
    int banners = Banners();
    int interstitials = flow.services.Ads().CallCount("LoadInterstitial:" + ads.interstitialAdUnitId);
    Network(Reach::NotReachable);
    InternetConnectionChecker& checker = Make();
    flow.Seconds(5.0f);
    Network(Reach::ReachableViaCarrierDataNetwork);
    int frames = 0;
    // The limit of 600 frames, 10 s, turns a window that never closes into a failed check instead
    // of an endless loop.
    while (window->ActiveSelf() && frames < 600) {
        flow.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(window->ActiveSelf());
    // The worst case is a full second until the next check, 0.3 s of closing and two frames of
    // slack, about 80 frames in all.
    EXPECT_LE(frames / 60.0f, 1.0f + 0.3f + 2.0f / 60.0f);
    EXPECT_TRUE(checker.IsConnected());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(checker.CheckDelay(), 10.0f);
    // Covers several more checks at the 10 s pace, each finding the network up, to show that the
    // ads are not loaded again.
    flow.Seconds(30.0f);
    EXPECT_EQ(Banners(), banners + 1) << "the banner is made again, once";
    EXPECT_EQ(flow.services.Ads().CallCount("LoadInterstitial:" + ads.interstitialAdUnitId),
              interstitials + 1);
}

TEST_F(InternetConnectionCheckerTest, ADropWhileTheWindowClosesKeepsItUp) {
    Ads();
    int banners = Banners();
    Network(Reach::NotReachable);
    InternetConnectionChecker& checker = Make();
    transition->out.duration = 1.5f;  // longer than a check, so a check falls inside it
    flow.Seconds(3.0f);
    Network(Reach::ReachableViaLocalAreaNetwork);
    // Steps up to 120 frames, two seconds, and stops on the first frame in which the window is
    // closing. The condition is tested before a frame is stepped, so the drop below starts from
    // that very moment.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120; ++i, flow.Frames(1))
            if (checker.IsClosing()) return true;
        return false;
    }());
    // Six frames put the drop 0.1 s into a closing of 1.5 s, leaving room for the next check to
    // fall inside it.
    flow.Frames(6);
    Network(Reach::NotReachable);
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120; ++i, flow.Frames(1))
            if (!checker.IsConnected()) return true;
        return false;
    }()) << "the next second's check sees the drop";
    // Longer than what was left of the closing, so a transition that had not been stopped would
    // have hidden the window by now.
    flow.Seconds(3.0f);
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_EQ(window->GetTransform().LocalScale(), transition->ShownScale()) << "shown in full again";
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(Banners(), banners) << "the interrupted closing loads nothing";

    Network(Reach::ReachableViaLocalAreaNetwork);
    // Up to 1 s for the check plus 1.5 s of closing makes 2.5 s; the rest is slack.
    flow.Seconds(2.8f);
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(Banners(), banners + 1);
}

// The checker gives back the scale it found, unless another part writes one while the window is
// up; then that value counts. In the last row it finds 0, sees 1 written, holds time at 0 and
// finally resumes at 1.
TEST_F(InternetConnectionCheckerTest, GameTimeResumesAtTheScaleFoundUnlessAnotherPartSetOneMeanwhile) {
    struct Case {
        const char* what;
        float found;         // when the network went
        float setMeanwhile;  // by another part while the window was up; <0: none
        float resumed;
    };
    for (const Case c : {Case{"playing", 1.0f, -1.0f, 1.0f}, Case{"slowed", 0.5f, -1.0f, 0.5f},
                         Case{"under a full-screen ad", 0.0f, -1.0f, 0.0f},
                         Case{"the ad closed meanwhile", 0.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.what);
        test::ResetGameState();
        test::FlowWorld f;
        engine::GameObject* w = f.Child("No Connection Window", nullptr, false);
        w->AddComponent<engine::ScaleTransition>()->realTime = true;
        engine::GameObject* o = engine::GameObject::Create("Connection Checker");
        o->SetActive(false);
        auto* checker = o->AddComponent<InternetConnectionChecker>();
        checker->noConnectionWindow = w;
        o->SetActive(true);
        // Lets the checker make its first check online, so that the scale set next is what it
        // finds at the later loss.
        f.Frames(1);
        engine::Time::timeScale = c.found;
        f.services.Network().Set(Reach::NotReachable);
        // Long enough for the next regular check to come round. The row that starts at scale 0
        // gets there too, so the checks do not depend on game time.
        f.Seconds(10.5f);
        ASSERT_FALSE(checker->IsConnected());
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        if (c.setMeanwhile >= 0.0f) {
            engine::Time::timeScale = c.setMeanwhile;
            f.Frames(1);
            EXPECT_EQ(engine::Time::timeScale, 0.0f) << "time stays stopped while the window is up";
        }
        f.services.Network().Set(Reach::ReachableViaLocalAreaNetwork);
        f.Seconds(2.0f);
        EXPECT_FALSE(w->ActiveSelf());
        EXPECT_EQ(engine::Time::timeScale, c.resumed);
    }
}

TEST_F(InternetConnectionCheckerTest, AWatchdogThatGoesWithItsSceneGivesTimeBackToTheNext) {
    Network(Reach::NotReachable);
    InternetConnectionChecker& checker = Make();
    flow.Frames(1);
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    // Destroyed while it holds time at 0. It must put the scale back to 1 on its way out, or the
    // next checker would find 0 and later restore that. The checker reference is not to be used
    // after this.
    engine::Destroy(&checker.GetGameObject());
    flow.Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    InternetConnectionChecker& next = Make();
    flow.Frames(1);
    EXPECT_FALSE(next.IsConnected());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Network(Reach::ReachableViaLocalAreaNetwork);
    flow.Seconds(2.0f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "not the 0 the first one held";
}

// With 10 s between checks, the loss from 2 s to 7 s lies between the check at the start and the
// one near 10 s. The test runs to 17 s, past that second check, which finds the network up again.
TEST_F(InternetConnectionCheckerTest, ALossBetweenTwoChecksIsNeverSeen) {
    InternetConnectionChecker& checker = Make(10.0f);
    flow.Seconds(2.0f);
    Network(Reach::NotReachable);
    flow.Seconds(5.0f);
    Network(Reach::ReachableViaLocalAreaNetwork);
    flow.Seconds(10.0f);
    EXPECT_TRUE(checker.IsConnected());
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
