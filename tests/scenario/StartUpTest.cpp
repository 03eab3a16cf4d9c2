// From launch to the first touch: the start-up scene waits for the ad service however long it takes, the
// first main scene is revealed by the loading overlay, and the first touch starts the level.

#include "GameRun.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LoadingScene.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/UI/LoadingScreenManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

namespace {

using Vantora::State;
using Vantora::StateManager;

TEST(StartUp, WaitsForTheAdServiceThenOpensTheMainSceneInPreGame) {
    test::GameRun run;
    run.services.Ads().SetInitializeOutcome(sdk::ScriptedAdService::InitializeOutcome::Never);
    run.Launch();
    EXPECT_EQ(run.Saved(GameManager::PREFS_INTRO_TRANSITION_PLAYED), 1);

    run.Seconds(0.5f);
    EXPECT_TRUE(run.IsShown("Canvas/Transition Cutout")) << "the start-up cutout opens over one second";
    EXPECT_EQ(run.services.Ads().CallCount("Initialize"), 0) << "the ad service starts after the cutout";
    run.Seconds(0.6f);
    EXPECT_FALSE(run.IsShown("Canvas/Transition Cutout"));
    EXPECT_EQ(run.services.Ads().CallCount("Initialize"), 1);

    // No time-out: a minute later the start-up scene is still waiting.
    run.Seconds(60.0f);
    ASSERT_EQ(run.SceneIndex(), 0);
    AdManager* ads = AdManager::instance.Get();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->PrivacyPromptClosed);
    EXPECT_FALSE(run.services.ProgressAnalytics().IsInitialized());

    run.services.Ads().DeliverInitialized();
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }, 10));
    EXPECT_TRUE(ads->PrivacyPromptClosed);
    EXPECT_TRUE(run.services.ProgressAnalytics().IsInitialized())
        << "analytics start in the initialised callback";
    EXPECT_EQ(run.services.Ads().CallCount("LoadInterstitial:" + ads->interstitialAdUnitId), 1);
    EXPECT_EQ(run.services.Ads().CallCount("LoadRewardedAd:" + ads->rewardedAdUnitId), 1);
    EXPECT_EQ(AdManager::instance.Get(), ads) << "the ad service outlives the start-up scene";

    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_EQ(run.Saved(GameManager::PREFS_INTRO_TRANSITION_PLAYED), 0)
        << "the main scene clears the intro flag";
    EXPECT_FALSE(run.IsShown("Canvas/Transition Cutout")) << "no opening cutout after launch";
    EXPECT_TRUE(run.IsShown("Canvas/Loading Overlay"));
}

// Here the ad service keeps its default outcome, so the main scene is reached without the test
// delivering anything. The checks then follow one order: overlay filling, transition covering the
// screen, overlay hidden under it, transition over, banner visible.
TEST(StartUp, TheOverlayFillsForItsTimeThenTheTransitionRevealsTheLevelAndAsksForTheBanner) {
    test::GameRun run;
    run.Launch();
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }));
    AdManager& ads = *AdManager::instance.Get();
    auto* overlay = run.Find("Canvas/Loading Overlay")->GetComponent<LoadingScreenManager>();
    ASSERT_NE(overlay, nullptr);
    // The duration is read from the ad manager's data instead of being written here, so the
    // halfway check below still falls halfway when that setting changes.
    float loadingTime = ads.Data().LoadingScreenTime;

    run.Seconds(loadingTime * 0.5f);
    EXPECT_TRUE(run.IsShown("Canvas/Loading Overlay"));
    EXPECT_FALSE(overlay->TargetReached());
    const sdk::AdServiceBase::Banner* banner = run.services.Ads().FindBanner(ads.bannerAdUnitId);
    ASSERT_NE(banner, nullptr) << "the banner is created with the ads";
    EXPECT_FALSE(banner->visible);

    ASSERT_TRUE(run.RunUntil([&] { return overlay->TargetReached(); }));
    EXPECT_TRUE(LoadingScreenManager::WasShown);
    EXPECT_TRUE(run.IsShown("Canvas/Transition Cutout")) << "the in-out transition covers the screen";
    EXPECT_TRUE(run.IsShown("Canvas/Loading Overlay")) << "the overlay goes only while the screen is covered";

    // The overlay must disappear while the transition is still in progress. If it went later, the
    // opening transition would reveal the overlay instead of the level.
    ASSERT_TRUE(run.RunUntil([&] { return !run.IsShown("Canvas/Loading Overlay"); }));
    EXPECT_TRUE(run.Game().TransitionInProgress());
    ASSERT_TRUE(run.RunUntil([&] { return !run.Game().TransitionInProgress(); }));
    EXPECT_FALSE(run.IsShown("Canvas/Transition Cutout"));
    EXPECT_TRUE(run.services.Ads().FindBanner(ads.bannerAdUnitId)->visible);
    EXPECT_EQ(StateManager::currentState, State::PreGame) << "the level waits for the first touch";
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/Start Screen"));
}

// One touch must move the state from PreGame to Game, send the progression event and arm the
// hero's alert trigger. The empty event list beforehand shows that loading a level does not count
// as starting it.
TEST(StartUp, TheFirstTouchStartsTheLevel) {
    test::GameRun run;
    run.LaunchToLevel();
    EXPECT_EQ(run.LevelName(), "Tutorial 1(Clone)");
    EXPECT_TRUE(run.Game().InTutorialLevel);
    EXPECT_TRUE(run.ProgressionEvents().empty());

    run.TouchPlayfield();
    EXPECT_EQ(StateManager::currentState, State::Game);
    // The event carries a padded level number, while the level object is named after its template,
    // "Tutorial 1(Clone)"; the two names are not interchangeable.
    EXPECT_EQ(run.ProgressionEvents(), std::vector<std::string>{"Start Level_001"});
    EXPECT_FALSE(run.IsShown("Canvas/Safe Area/Start Screen"));
    EXPECT_TRUE(run.Hero().AlertTriggerArmed());
    run.Frames(10);
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/In-Game Screen"));
    EXPECT_EQ(run.TextOf("Canvas/Safe Area/In-Game Screen/Enemy Counter Frame/Enemy Counter"), "0/1");

    // The list is checked by size after a second touch in state Game: still one entry, so the
    // start is tied to leaving PreGame and not to touching as such.
    run.TouchPlayfield();
    EXPECT_EQ(run.ProgressionEvents().size(), 1u) << "later touches start nothing";
}

TEST(StartUp, ATouchOnTheStartScreensButtonsStartsNothing) {
    test::GameRun run;
    run.LaunchToLevel();
    // The tap lands on a button of the start screen, which is also where a first touch would start
    // the level. The button has to consume it: the state becomes Settings, with the time scale at
    // 0 to pause the world.
    run.Tap("Canvas/Safe Area/Start Screen/Settings Button");
    EXPECT_EQ(StateManager::currentState, State::Settings);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    run.Frames(2);
    run.Tap("Canvas/Safe Area/Settings Screen/Panel/Close Button");
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Closing the panel restores the time scale and PreGame, and neither tap may have sent a start
    // event on the way.
    EXPECT_TRUE(run.ProgressionEvents().empty());
}

// A player taps SETTINGS as soon as the reveal's opening has uncovered it, before the opening ends: the
// first tap opens the settings.
TEST(StartUp, TheFirstTapOnSettingsOpensItAsSoonAsTheRevealShowsIt) {
    test::GameRun run;
    run.Launch();
    const std::string button = "Canvas/Safe Area/Start Screen/Settings Button";
    auto uncovered = [&] {
        if (run.SceneIndex() != 1 || run.IsShown("Canvas/Loading Overlay") || !run.IsShown("Canvas/Transition Cutout") ||
            !run.IsShown(button))
            return false;
        auto hole = run.Find("Canvas/Transition Cutout")->GetComponent<engine::UiRect>()->WorldCorners();
        auto box = run.Find(button)->GetComponent<engine::UiRect>()->WorldCorners();
        return hole[0].x <= box[0].x && hole[0].y <= box[0].y && box[2].x <= hole[2].x && box[2].y <= hole[2].y;
    };
    ASSERT_TRUE(run.RunUntil(uncovered, 60 * 30)) << "the reveal never uncovered the button";
    run.Tap(button);
    EXPECT_EQ(StateManager::currentState, State::Settings);
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/Settings Screen"));
}

}  // namespace

namespace {

// A window's frames are as long as they take: the first one after the level's scene loads may be
// shorter than a physics step, so the hero's first contact with the floor comes after the camera's
// start, not before it as in 1/60 s steps. Either way the start screen keeps its framing: the hero
// stands in the view, below the level strip, and the camera where it started.
TEST(StartUp, TheStartScreenKeepsTheHeroInViewWhateverTheFrameTimes) {
    struct Timing {
        const char* what;
        float afterLoad;  // the frame after each scene load
        float other;
    };
    for (Timing timing : {Timing{"1/60 s steps", 1.0f / 60.0f, 1.0f / 60.0f},
                          Timing{"a short frame after each load, then 30 Hz", 0.006f, 1.0f / 30.0f},
                          Timing{"a long frame after each load, then 60 Hz", 1.0f / 3.0f, 1.0f / 60.0f}}) {
        test::GameRun run;
        run.Launch();
        int loads = run.SceneLoads();
        auto step = [&] {
            bool loaded = run.SceneLoads() != loads;
            loads = run.SceneLoads();
            run.world.Step(loaded ? timing.afterLoad : timing.other);
        };
        for (int i = 0; i < 2000 && !(run.SceneIndex() == 1 && GameManager::instance.Get() &&
                                      GameManager::instance->LevelInitialised() &&
                                      !run.IsShown("Canvas/Transition Cutout") &&
                                      !GameManager::instance->TransitionInProgress());
             ++i)
            step();
        ASSERT_EQ(run.SceneIndex(), 1) << timing.what;
        for (int i = 0; i < 90; ++i) step();  // past the landing, with time to glide
        ASSERT_TRUE(run.Hero().IsOnGround) << timing.what;
        ASSERT_EQ(StateManager::currentState, State::PreGame) << timing.what;

        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        engine::Vector3 start{0.0f, 16.0f, -17.0f};  // the Execute levels' draw view, above the origin
        EXPECT_LT((camera->GetTransform().Position() - start).Magnitude(), 0.05f) << timing.what;
        engine::Vector3 hero = camera->WorldToScreenPoint(run.Hero().GetTransform().Position());
        EXPECT_GT(hero.z, 0.0f) << timing.what;
        EXPECT_GT(hero.x, 0.1f * engine::Screen::Width()) << timing.what;
        EXPECT_LT(hero.x, 0.9f * engine::Screen::Width()) << timing.what;
        auto strip = run.Find("Canvas/Safe Area/Start Screen/Level Strip")->GetComponent<engine::UiRect>();
        ASSERT_NE(strip, nullptr);
        float stripBottom = strip->WorldCorners()[0].y;
        EXPECT_GT(hero.y, 0.15f * engine::Screen::Height()) << timing.what << ": above the screen's bottom";
        EXPECT_LT(hero.y, stripBottom - 0.1f * engine::Screen::Height())
            << timing.what << ": well below the level strip (" << stripBottom << ")";
    }
}

// A window resized on the start screen lays the stick out anew: at rest it still reads zero, and the
// hero stays where the level put it.
TEST(StartUp, AResizedWindowLeavesTheStickAtRestAndTheHeroStanding) {
    test::GameRun run;
    run.LaunchToLevel();
    run.Frames(30);
    engine::Vector3 placed = run.Hero().GetTransform().Position();
    struct Size {
        int width, height;
    };
    for (Size s : {Size{1200, 700}, Size{777, 333}, Size{540, 960}}) {
        engine::Screen::SetDrawableSize(s.width, s.height, 540.0f / 960.0f);
        run.Frames(60);
        EXPECT_EQ(Joystick::Value, engine::Vector2::zero) << s.width << "x" << s.height;
        EXPECT_LT((run.Hero().GetTransform().Position() - placed).Magnitude(), 0.01f) << s.width << "x" << s.height;
    }
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    engine::Screen::ResetToHeadless();
}

}  // namespace
