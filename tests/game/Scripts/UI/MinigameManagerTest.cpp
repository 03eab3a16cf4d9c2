// The power minigame's bar: it swings in real time while game time stands still, restarts empty when its
// screen is shown again, and the tap hands its value to the hero's next launch.

#include "FlowTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/UI/MinigameManager.h"

#include <gtest/gtest.h>

namespace {

using Vantora::State;
using Vantora::StateManager;

class MinigameScene : public test::FlowWorld {
  public:
    MinigameScene() {
        game = MakeGameManager();
        screen = engine::GameObject::Create("Minigame Screen");
        screen->SetActive(false);
        bar = Child("Power Bar", screen)->AddComponent<engine::Slider>();
        manager = screen->AddComponent<MinigameManager>();
        manager->powerBar = bar;
        manager->fillSpeed = 1.0f;
    }
    ~MinigameScene() { engine::Time::timeScale = 1.0f; }

    GameManager* game = nullptr;
    engine::GameObject* screen = nullptr;
    engine::Slider* bar = nullptr;
    MinigameManager* manager = nullptr;
};

TEST(MinigameManager, TheBarSwingsInRealTimeWhileGameTimeStandsStill) {
    struct Case {
        int frames;  // at 60 per second, from the screen's showing
        float value;
        bool backwards;
    };
    MinigameScene s;
    engine::Time::timeScale = 0.0f;
    s.screen->SetActive(true);
    int stepped = 0;
    for (const Case& c : {Case{30, 0.5f, false}, Case{75, 0.75f, true}, Case{90, 0.5f, true}, Case{150, 0.5f, false}}) {
        SCOPED_TRACE(c.frames);
        s.Frames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_NEAR(s.bar->Value(), c.value, 0.05f);  // within a few frames of the first
        EXPECT_EQ(s.manager->MovingBackwards(), c.backwards);
    }
}

TEST(MinigameManager, ShownAgainTheBarStartsEmptyAndALeftoverBackwardSwingTurnsAtOnce) {
    MinigameScene s;
    s.screen->SetActive(true);
    s.Frames(80);  // past the top: on its way down
    ASSERT_TRUE(s.manager->MovingBackwards());
    s.screen->SetActive(false);
    s.screen->SetActive(true);
    EXPECT_EQ(s.bar->Value(), 0.0f);
    s.Frames(1);
    EXPECT_FALSE(s.manager->MovingBackwards());
    s.Frames(29);
    EXPECT_NEAR(s.bar->Value(), 29.0f / 60.0f, 0.02f);
}

TEST(MinigameManager, TheTapRunsTimeAgainAndSetsTheLaunchStrength) {
    for (int frames : {0, 45, 60}) {
        SCOPED_TRACE(frames);
        MinigameScene s;
        Player* hero = s.MakePlayer();
        s.game->StartMinigame();
        s.screen->SetActive(true);
        s.Frames(frames);
        float value = s.bar->Value();
        s.manager->EndMinigame();
        EXPECT_EQ(StateManager::currentState, State::Game);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_FLOAT_EQ(hero->RagdollForceMultiplier, value);
        EXPECT_NEAR(value, frames / 60.0f, 0.02f);
    }
}

}  // namespace
