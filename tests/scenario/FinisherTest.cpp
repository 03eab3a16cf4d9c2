// Finishers in the real main scene and a real Execute level: the move the execution unlocks pick for the
// victim's look, the kill reaching the counter two frames after the victim goes, and (in a hidden window)
// pictures of the two doubles at the move's start, middle and end.

#include "GameRun.h"
#include "HeroSteps.h"
#include "ScreenChecks.h"

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vector3;

const std::string kCounter = "Canvas/Safe Area/In-Game Screen/Enemy Counter Frame/Enemy Counter";

// The nearest enemy on the ground of the level.
Enemy* NearestEnemy(test::GameRun& run) {
    // Stays null when the level has no ordinary enemy, so both callers check the result. On equal
    // distances the first one found wins, as the comparison is strict.
    Enemy* best = nullptr;
    Vector3 at = run.Hero().GetTransform().Position();
    for (Enemy* e : engine::World::Current().FindObjectsOfType<Enemy>()) {
        if (e->GetComponent<GrenadeEnemy>()) continue;
        if (!best || Vector3::Distance(at, e->GetTransform().Position()) <
                         Vector3::Distance(at, best->GetTransform().Position()))
            best = e;
    }
    return best;
}

TEST(Finisher, AnExecuteLevelKillReachesTheCounterTwoFramesAfterTheVictimGoes) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 1);
    run.Frames(30);
    run.TouchPlayfield();
    run.Frames(2);
    Player& hero = run.Hero();
    engine::Ref<Enemy> enemy = NearestEnemy(run);
    ASSERT_TRUE(enemy);
    int total = run.Game().TotalEnemies();
    ASSERT_GT(total, 1);
    EnemySkin skin = enemy->Skin;
    hero.HandleExecution(enemy.Get());

    int goneAt = -1, countedAt = -1;
    std::string staged;
    for (int f = 1; f <= 600 && countedAt < 0; ++f) {
        run.Frames(1);
        if (staged.empty())
            if (ExecutionPrefab* root = engine::World::Current().FindObjectOfType<ExecutionPrefab>())
                staged = root->GetGameObject().Name();
        if (goneAt < 0 && !enemy) goneAt = f;
        if (run.TextOf(kCounter) == "1/" + std::to_string(total)) {
            countedAt = f;
        } else if (!staged.empty()) {
            EXPECT_EQ(hero.GetGameObject().Layer(), Vantora::GameLayers::kUICamera) << "frame " << f;
        }
    }
    // A move of the unlocks, dressed for the victim's look.
    const char* looks[] = {"Businessman", "Masked", "Clown", "Bandana", "Bearded"};
    std::string look = looks[static_cast<int>(skin)];
    EXPECT_TRUE(staged == "Slash " + look + "(Clone)" || staged == "Spin " + look + "(Clone)") << staged;
    ASSERT_GT(goneAt, 0);
    EXPECT_EQ(countedAt, goneAt + 2);
    EXPECT_EQ(hero.GetGameObject().Layer(), Vantora::GameLayers::kPlayer);
    EXPECT_FALSE(hero.IsExecuting);
}

// The hero hides on its own layer while its double plays; its health bar, a world-space canvas over it,
// hides with it (it floated alone over the floor) and is back with the hero when the finisher ends.
TEST(Finisher, TheHeroesHealthBarHidesWithTheHeroUntilTheFinisherEnds) {
    test::GameRun run;
    test::StartRegular(run, 1);
    run.Frames(30);
    run.TouchPlayfield();
    run.Frames(2);
    Player& hero = run.Hero();
    auto* bar = hero.GetComponentInChildren<HealthBillboardManager>(true);
    ASSERT_NE(bar, nullptr);
    auto* canvas = bar->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    bar->SetVisible();
    EXPECT_EQ(canvas->ViewCamera(), engine::Camera::Main()) << "shown over the hero in play";
    Enemy* enemy = NearestEnemy(run);
    ASSERT_NE(enemy, nullptr);
    hero.HandleExecution(enemy);
    ASSERT_TRUE(run.RunUntil([&] { return hero.GetGameObject().Layer() == Vantora::GameLayers::kUICamera; }, 60));
    int hiddenFrames = 0;
    while (hero.IsExecuting && hiddenFrames < 60 * 10) {
        if (hero.GetGameObject().Layer() == Vantora::GameLayers::kUICamera) {
            bar->SetVisible();
            EXPECT_EQ(canvas->ViewCamera(), nullptr) << "drawn over the hidden hero, frame " << hiddenFrames;
        }
        run.Frames(1);
        ++hiddenFrames;
    }
    ASSERT_FALSE(hero.IsExecuting);
    ASSERT_TRUE(run.RunUntil([&] { return hero.GetGameObject().Layer() == Vantora::GameLayers::kPlayer; }, 10));
    EXPECT_EQ(canvas->ViewCamera(), engine::Camera::Main()) << "back over the hero";
}

// Pictures of a finisher a fifth of a second in, mid-move and a fifth of a second after its doubles have
// gone: the camera turns to the finisher view and back the short way, so the fight stays in view at both
// ends (the long way round showed empty sky).
TEST(FinisherScreens, TheDoublesAtTheStartMiddleAndEndOfTheMove) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, 1);
    run.Frames(30);
    run.TouchPlayfield();
    run.Frames(2);
    Enemy* enemy = NearestEnemy(run);
    ASSERT_NE(enemy, nullptr);
    run.Hero().HandleExecution(enemy);
    run.Frames(11);
    ExecutionPlayer* executioner = engine::World::Current().FindObjectOfType<ExecutionPlayer>();
    ASSERT_NE(executioner, nullptr);
    engine::Image start = run.Screenshot("finisher_start");
    Vector3 at = executioner->GetTransform().Position();
    test::ExpectBodyStandsOut(start, at, at + Vector3{2.0f, 0, -1.0f}, "the hero double at the start");

    run.Seconds(1.0f - 12.0f / 60.0f);
    engine::Image shot = run.Screenshot("finisher");
    at = executioner->GetTransform().Position();
    test::ExpectBodyStandsOut(shot, at, at + Vector3{2.0f, 0, -1.0f}, "the hero double");

    engine::Ref<ExecutionPlayer> staged(executioner);
    ASSERT_TRUE(run.RunUntil([&] { return !staged; }, 60 * 10)) << "the finisher never ended";
    run.Frames(11);
    engine::Image end = run.Screenshot("finisher_end");
    at = run.Hero().GetTransform().Position();
    test::ExpectBodyStandsOut(end, at, at + Vector3{2.0f, 0, -1.0f}, "the hero after the finisher");
}

}  // namespace
