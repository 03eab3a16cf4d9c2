// The screens around a level: the cutout's cover, the loading overlay and the revive countdown.

#include "FlowTestSupport.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "game/Scripts/UI/CutoutMask.h"
#include "game/Scripts/UI/ReviveManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the stencil cover, the loading overlay and the revive screen in small test worlds and
// reads back what they do. The cover is asked directly for its stencil; the other two get fixtures
// that assemble an inactive object, fill in its fields and then activate it, so the first
// activation finds a complete setup. From there the tests step time and compare bar, text and
// visibility with the configured durations.
TEST(CutoutMask, DrawsOnlyOutsideTheMaskItSitsUnder) {
    test::FreshGameState fresh;
    engine::World world;
    auto* cover = engine::GameObject::Create("Cover")->AddComponent<CutoutMask>();
    for (int depth : {1, 2}) {
        engine::UiStencil inside{depth, engine::UiStencilCompare::Equal};
        engine::UiStencil drawn = cover->ModifyStencil(inside);
        EXPECT_EQ(drawn.compare, engine::UiStencilCompare::NotEqual);
        EXPECT_EQ(drawn.reference, depth);
    }
}

class LoadingOverlay : public ::testing::Test {
  protected:
    // Returns after activation, so whatever the overlay does on being shown has already happened,
    // including switching itself off.
    LoadingScreenManager* MakeOverlay(float seconds) {
        engine::GameObject* o = engine::GameObject::Create("Loading Overlay", &flow.canvas->GetTransform());
        o->SetActive(false);
        bar = flow.Child("Fill", o)->AddComponent<engine::UiImage>();
        auto* overlay = o->AddComponent<LoadingScreenManager>();
        auto data = std::make_shared<AdData>();
        data->LoadingScreenTime = seconds;
        overlay->adData = engine::AssetRef<AdData>(data, "records/AdData.json");
        overlay->progressBar = bar;
        o->SetActive(true);
        return overlay;
    }
    test::FlowWorld flow;
    engine::UiImage* bar = nullptr;
};

TEST_F(LoadingOverlay, FillsItsBarForTheRecordsTimeThenHidesWhileTheScreenIsCovered) {
    // Set before the GameManager exists, so the transition seen later is the one that follows the
    // full bar, not the intro.
    engine::Prefs::SetInt(GameManager::PREFS_INTRO_TRANSITION_PLAYED, 1);
    GameManager* game = flow.MakeGameManager();
    LoadingScreenManager* overlay = MakeOverlay(2.0f);
    flow.Seconds(1.0f);
    // One of two seconds is half the bar; at 60 frames a second one frame adds 1/120, so the
    // tolerance covers about two.
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(game->TransitionInProgress());
    // At 2.05 s the time is just over, early enough to catch the transition before it has covered
    // the screen.
    flow.Seconds(1.05f);
    EXPECT_TRUE(overlay->TargetReached());
    EXPECT_TRUE(LoadingScreenManager::WasShown);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_TRUE(game->TransitionInProgress());
    EXPECT_TRUE(overlay->GetGameObject().ActiveSelf()) << "still there until the screen is covered";
    flow.Seconds(0.55f);
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
}

TEST_F(LoadingOverlay, ShowsOncePerRun) {
    // The flag is static, so it must be set before the overlay activates; no frame is stepped
    // before the check.
    LoadingScreenManager::WasShown = true;
    flow.MakeGameManager();
    LoadingScreenManager* overlay = MakeOverlay(2.0f);
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
}

class ReviveCountdown : public ::testing::Test {
  protected:
    ReviveCountdown() {
        screen = flow.Child("Fail Screen", nullptr, false);
        offer = flow.Child("Offer", screen)->AddComponent<engine::ScaleTransition>();
        timer = flow.Child("Timer", screen)->AddComponent<engine::Text>();
        retry = flow.Child("Retry", screen);
        countdown = screen->AddComponent<ReviveManager>();
        countdown->reviveTimer = 3.0f;
        countdown->retryButtonDelay = 0.5f;
        countdown->reviveTimerDisplay = timer;
        countdown->reviveTransitions = {offer};
        countdown->retryButton = retry;
    }
    // Records a text only when it differs from the last one, so many frames of "3" leave a single
    // entry.
    std::vector<std::string> CountDown() {
        std::vector<std::string> shown;
        while (countdown->CountdownRunning() && shown.size() < 500) {
            if (shown.empty() || shown.back() != timer->GetText()) shown.push_back(timer->GetText());
            flow.Frames(1);
        }
        return shown;
    }
    // Declared first, so the world exists before the constructor body builds the screen in it.
    test::FlowWorld flow;
    engine::GameObject* screen = nullptr;
    engine::ScaleTransition* offer = nullptr;
    engine::Text* timer = nullptr;
    engine::GameObject* retry = nullptr;
    ReviveManager* countdown = nullptr;
};

TEST_F(ReviveCountdown, CountsWholeSecondsToZeroThenOffersRetry) {
    screen->SetActive(true);
    EXPECT_FALSE(retry->ActiveSelf());
    flow.Seconds(0.5f);
    EXPECT_EQ(offer->Phase(), engine::TransitionPhase::Idle) << "the offer has scaled in";
    EXPECT_EQ(CountDown(), (std::vector<std::string>{"3", "2", "1", "0"}));
    // No frame is stepped after the countdown ends, so it has to count as running until the offer
    // has shrunk and retry is showing.
    EXPECT_EQ(offer->GetTransform().LocalScale(), engine::Vector3::zero) << "the offer has shrunk away";
    EXPECT_TRUE(retry->ActiveSelf());
}

TEST_F(ReviveCountdown, StartsAgainEachTimeTheScreenShows) {
    screen->SetActive(true);
    flow.Seconds(1.0f);
    // Hiding and showing happen without a frame between, so the restart must come from the
    // activation itself.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_FALSE(retry->ActiveSelf());
    EXPECT_EQ(CountDown().front(), "3");
}

}  // namespace
