// The connectivity watchdog of the main scene, through the real scenes: offline at launch, the return
// of the network, and a drop while the window is closing.

#include "GameRun.h"

#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/InternetConnectionChecker.h"
#include "game/Scripts/UI/LoadingScreenManager.h"

#include <gtest/gtest.h>

namespace {

using Reach = sdk::NetworkReachability;
constexpr const char* kWindow = "Canvas/No Connection Window";

// The network is cut before the launch, so the main scene never sees it online. The wait ends as
// soon as scene 1 is current, which leaves that scene's first frames to the caller.
void LaunchOffline(test::GameRun& run) {
    run.services.Network().Set(Reach::NotReachable);
    run.Launch();
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }));
}

// Calls are counted by name and ad unit together, so loads of other units stay out. The AdManager
// instance has to exist, which LaunchOffline sees to by reaching the main scene.
int Loads(test::GameRun& run) {
    return run.services.Ads().CallCount("LoadInterstitial:" +
                                        AdManager::instance.Get()->interstitialAdUnitId);
}

TEST(Connectivity, OfflineAtLaunchTheWindowIsUpInTheFirstFrameAndTimeStandsStill) {
    test::GameRun run;
    LaunchOffline(run);
    // The scene is loaded but has not had its frame yet. This check makes sure that the next
    // single frame is what brings the window up.
    EXPECT_FALSE(run.IsShown(kWindow));
    run.Frames(1);
    EXPECT_TRUE(run.IsShown(kWindow)) << "the main scene's first frame";
    EXPECT_EQ(engine::Time::timeScale, 0.0f);

    auto* overlay = run.Find("Canvas/Loading Overlay")->GetComponent<LoadingScreenManager>();
    // With the time scale at zero the timer must not move at all, hence the exact comparison after
    // 20 seconds.
    float filled = overlay->Timer();
    run.Seconds(20.0f);
    EXPECT_TRUE(run.IsShown(kWindow));
    EXPECT_EQ(overlay->Timer(), filled) << "the loading overlay waits with the rest of the game";
    EXPECT_FALSE(overlay->TargetReached());
}

TEST(Connectivity, BackOnlineTheWindowClosesAndTheAdsLoadOnceMore) {
    test::GameRun run;
    LaunchOffline(run);
    run.Seconds(3.0f);
    // The counts are taken after three seconds offline, so calls made during the start are already
    // in them and only those caused by the return are measured.
    int banners = run.services.Ads().CallCount("CreateBanner");
    int loads = Loads(run);
    float out = run.Find(kWindow)->GetComponent<engine::ScaleTransition>()->out.duration;

    run.services.Network().Set(Reach::ReachableViaLocalAreaNetwork);
    int frames = 0;
    // The comma expression counts a frame on each check of the condition and then yields whether
    // the window is gone.
    ASSERT_TRUE(run.RunUntil([&] { return ++frames, !run.IsShown(kWindow); }, 600));
    // At worst the network returns just after a check: up to one second until the next, then the
    // closing transition, plus two frames of slack. A transition of 0.3 seconds would allow 1.3
    // seconds and two frames.
    EXPECT_LE(frames * test::GameRun::kFrame, 1.0f + out + 2 * test::GameRun::kFrame)
        << "within a check plus the closing transition";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    run.WaitForLevel();
    // Leaves time for a second, unwanted load to show up. The counts below have to be exactly one
    // higher.
    run.Seconds(12.0f);
    EXPECT_EQ(run.services.Ads().CallCount("CreateBanner"), banners + 1);
    EXPECT_EQ(Loads(run), loads + 1);
}

TEST(Connectivity, ADropWhileTheWindowClosesKeepsItUp) {
    test::GameRun run;
    LaunchOffline(run);
    run.Seconds(2.0f);
    // A closing transition longer than the second between checks, so a check falls inside it.
    run.Find(kWindow)->GetComponent<engine::ScaleTransition>()->out.duration = 1.6f;
    auto* watchdog = run.world.FindObjectOfType<InternetConnectionChecker>();
    ASSERT_NE(watchdog, nullptr);
    int banners = run.services.Ads().CallCount("CreateBanner");

    run.services.Network().Set(Reach::ReachableViaLocalAreaNetwork);
    // Waits for the closing to begin, so that the drop ten frames later falls inside the 1.6
    // seconds it lasts.
    ASSERT_TRUE(run.RunUntil([&] { return watchdog->IsClosing(); }, 120));
    run.Frames(10);
    run.services.Network().Set(Reach::NotReachable);
    // Covers several checks and more than the whole closing transition, so a close that was not
    // called off would have finished by now.
    run.Seconds(4.0f);
    EXPECT_TRUE(run.IsShown(kWindow));
    EXPECT_FALSE(watchdog->IsConnected());
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the game stays stopped under the window";
    EXPECT_EQ(run.services.Ads().CallCount("CreateBanner"), banners);

    // Mobile data has to count as online just as the local network did above.
    run.services.Network().Set(Reach::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(run.RunUntil([&] { return !run.IsShown(kWindow); }, 300));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Measured from the count before the first return, so the closing that was broken off must
    // have added no banner.
    EXPECT_EQ(run.services.Ads().CallCount("CreateBanner"), banners + 1);
}

TEST(ConnectivityScreens, TheNoConnectionWindow) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    LaunchOffline(run);
    run.Seconds(1.0f);
    engine::Image shot = run.Screenshot("no_connection_window");
    engine::Vector2 title = run.ScreenCentreOf(std::string(kWindow) + "/Panel/Title");
    int lit = 0;
    // Samples 301 x 25 = 7525 single pixels around the title's centre. Letters cover only part of
    // that area, so a little over 300 bright ones are enough.
    for (int dx = -150; dx <= 150; ++dx)
        for (int dy = -12; dy <= 12; ++dy)
            if (test::Luminance(test::MeanAround(shot, {title.x + dx, title.y + dy, 0}, 0)) > 0.6f) ++lit;
    EXPECT_GT(lit, 300) << "the title's letters";
    engine::Vector2 signal = run.ScreenCentreOf(std::string(kWindow) + "/Panel/Signal");
    // Looks 25 pixels to the right of the icon's centre and expects channel 0, red, to be the
    // strongest.
    EXPECT_EQ(test::Dominant(test::MeanAround(shot, {signal.x + 25, signal.y, 0}, 2)), 0) << "the red signal";
}

}  // namespace
