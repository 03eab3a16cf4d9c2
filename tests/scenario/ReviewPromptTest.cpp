// The review prompt through the real scenes: the star popup once at its level, never again, and the
// store flow asked for only from four stars.

#include "GameRun.h"

#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

// Drives the star popup through launches with a chosen tutorial counter and checks when it
// appears, what its buttons do and how its stars are drawn. Each test goes through LaunchAtLevel,
// then finds the popup by its path in the scene, where a null result means that it is closed or
// never came. The saved "shown" flag is what keeps it from returning, and the review service's
// request count tells whether the store flow was asked for.
constexpr const char* kPopup = "Canvas/Review Popup(Clone)";

// The number goes straight into the object's name, so Star(4) ends in "/Popup/Stars/Star 4".
std::string Star(int n) {
    return fmt::format("{}/Popup/Stars/Star {}", kPopup, n);
}

// Launch at the tutorial's third level (displayed level 3, the shipped record's review level) with the
// remote configuration arriving once the main scene is up.
void LaunchAtLevel(test::GameRun& run, int tutorialLevel) {
    // Saved before the launch, so that the first level loaded is already the wanted one.
    run.Save(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl, tutorialLevel);
    run.Launch();
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }));
    // The value has to be in place before the configurations are reported ready.
    run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
    run.services.ProgressAnalytics().MakeRemoteConfigsReady();
    run.WaitForLevel();
}

TEST(ReviewPrompt, ThePopupComesOnceAtItsLevelAndNeverAgain) {
    // Declared outside the block so that the flag outlives the first run, which is torn down
    // before the second one starts.
    int shown = 0;
    {
        test::GameRun run;
        // One level below the popup's, so that the win below crosses into level 3 within the same
        // session.
        LaunchAtLevel(run, 2);
        EXPECT_EQ(run.Find(kPopup), nullptr) << "below its level";
        EXPECT_EQ(run.Saved(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN), 0);
        run.WinLevel();
        ASSERT_TRUE(run.RunUntil([&] { return run.Find(kPopup) != nullptr; }, 10))
            << "the next load is at level 3";
        EXPECT_EQ(run.Saved(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN), 1);
        run.Tap(std::string(kPopup) + "/Popup/Skip Button");
        ASSERT_TRUE(run.RunUntil([&] { return run.Find(kPopup) == nullptr; }, 200));
        run.WinLevel();
        run.Seconds(2.0f);
        EXPECT_EQ(run.Find(kPopup), nullptr) << "not at a later load";
        shown = run.Saved(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN);
        EXPECT_EQ(run.services.Review().RequestCount(), 0);
    }
    test::GameRun restarted;
    // Carries the flag over by hand as the saved state of the earlier run. Without it the launch
    // at level 3 would bring the popup up, as the next test shows.
    restarted.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, shown);
    LaunchAtLevel(restarted, 3);
    restarted.Seconds(2.0f);
    EXPECT_EQ(restarted.Find(kPopup), nullptr) << "nor after a restart";
}

TEST(ReviewPrompt, ThreeStarsCloseThePopupAndFourAskForTheStoreFlow) {
    struct Case {
        int stars;
        int requests;
    };
    // Three and four stars lie on either side of the threshold. Each case gets its own run, as the
    // popup comes only once per save.
    for (const Case c : {Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(fmt::format("{} stars", c.stars));
        test::GameRun run;
        LaunchAtLevel(run, 3);
        ASSERT_TRUE(run.IsShown(kPopup));
        // Fetched before the tap so that the same button is checked in both states. The pointer
        // belongs to the popup and must not be used once that has gone.
        auto* send = run.Find(std::string(kPopup) + "/Popup/Send Button")->GetComponent<engine::Button>();
        EXPECT_FALSE(send->Interactable()) << "nothing to send before a star is chosen";
        run.Tap(Star(c.stars));
        EXPECT_TRUE(send->Interactable());
        run.Tap(std::string(kPopup) + "/Popup/Send Button");
        ASSERT_TRUE(run.RunUntil([&] { return run.Find(kPopup) == nullptr; }, 200));
        EXPECT_EQ(run.services.Review().RequestCount(), c.requests);
        run.TouchPlayfield();
        EXPECT_EQ(Vantora::StateManager::currentState, Vantora::State::Game) << "the level plays on";
    }
}

TEST(ReviewPromptScreens, TheStarPopup) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    LaunchAtLevel(run, 3);
    run.Tap(Star(4));
    run.Seconds(0.5f);
    engine::Image shot = run.Screenshot("review_popup");
    // The fourth and fifth stars are neighbours across the chosen rating, so one shot shows both a
    // filled and an empty star.
    engine::Vector2 filled = run.ScreenCentreOf(Star(4));
    engine::Vector2 empty = run.ScreenCentreOf(Star(5));
    engine::Color gold = test::MeanAround(shot, {filled.x, filled.y, 0}, 2);
    engine::Color grey = test::MeanAround(shot, {empty.x, empty.y, 0}, 2);
    // High red and green with low blue means gold; a white or grey star would fail on one of the
    // three limits.
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.g, 0.6f);
    EXPECT_LT(gold.b, 0.4f) << "the fourth star is filled";
    EXPECT_LT(test::Luminance(grey), 0.35f) << "the fifth is not";
}

}  // namespace
