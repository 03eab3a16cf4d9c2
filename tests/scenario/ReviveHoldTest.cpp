// A revived hero is held still until the player's next touch: game time stays stopped after the revive's
// ad closes, so a guard whose cone the hero lies in cannot shoot it while "TOUCH TO CONTINUE" shows.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

const std::string kHint = "Canvas/Safe Area/In-Game Screen/Revive Text";

}  // namespace

TEST(ReviveHold, ARevivedHeroInAGuardsConeIsNotShotUntilTheNextTouch) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 10);
    run.TouchPlayfield();
    run.Frames(2);
    engine::GameObject* g = run.Find(run.LevelName() + "/Guard 1");
    ASSERT_NE(g, nullptr);
    GunEnemy* guard = g->GetComponent<GunEnemy>();
    ASSERT_NE(guard, nullptr);
    guard->patrolSpeed = 0;
    Vector3 inCone = g->GetTransform().Position() + g->GetTransform().Forward() * 4.0f;

    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }));
    run.Seconds(0.5f);  // the offer scales in
    run.ReviveByWatchingAd();
    ASSERT_EQ(StateManager::currentState, State::Game);
    Player& hero = run.Hero();
    if (auto* body = hero.GetComponent<engine::Rigidbody>()) {
        body->SetPosition(inCone);
        body->SetVelocity(Vector3::zero);
    }
    int hp = hero.hp;
    ASSERT_EQ(hp, hero.maxHP);

    run.Seconds(3);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "time waits for the touch";
    EXPECT_TRUE(run.IsShown(kHint));
    EXPECT_EQ(hero.hp, hp) << "no shot lands while the hint shows";
    EXPECT_FALSE(hero.IsDead);

    run.TouchPlayfield();
    EXPECT_FALSE(run.IsShown(kHint));
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the touch lets time run";
    run.Seconds(2.2f);
    EXPECT_LT(hero.hp, hp) << "with time running the guard in whose cone the hero stands fires";
}
