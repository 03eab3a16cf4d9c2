// Guards, shooters and hazards through the real levels: who sees the hero and who does not, the shots
// and flames that hurt it, a death and a revive, and every level built around them won by the scripted
// player.

#include "GameRun.h"
#include "HeroSteps.h"
#include "ScriptedPlayer.h"

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using test::LevelEnd;
using test::ScriptedPlayer;

// The hero put down at a point of the world, at rest.
void PlaceHero(test::GameRun& run, const Vector3& world) {
    Player& hero = run.Hero();
    if (auto* body = hero.GetComponent<engine::Rigidbody>()) {
        body->SetPosition(world);
        body->SetVelocity(Vector3::zero);
    } else {
        hero.GetTransform().SetPosition(world);
    }
}

GunEnemy* Guard(test::GameRun& run, const std::string& name) {
    engine::GameObject* g = run.Find(run.LevelName() + "/" + name);
    return g ? g->GetComponent<GunEnemy>() : nullptr;
}

TEST(Guards, TheGuardLevelsAreWonByTheScriptedPlayer) {
    for (int level : {2, 10, 11, 12}) {
        SCOPED_TRACE(level);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, level);
        ScriptedPlayer player(run);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
    }
}

// Level 10's first guard walks across the lane; the hero is put down 4 units ahead of it, once in the
// open and once with a pillar between them.
TEST(Guards, AHeroBehindAWallIsNotSeenOneInTheConeIsAndTheGuardFires) {
    for (bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "behind a pillar" : "in the open");
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 10);
        run.TouchPlayfield();
        run.Frames(2);
        GunEnemy* guard = Guard(run, "Guard 1");
        ASSERT_NE(guard, nullptr);
        guard->patrolSpeed = 0;  // it stays where the pillar hides the hero
        engine::Transform& g = guard->GetTransform();
        if (wall)
            ASSERT_NE(engine::Instantiate(run.library->LoadTemplate("templates/level/Pillar.json"),
                                          g.Position() + g.Forward() * 2.0f, engine::Quaternion::identity),
                      nullptr);
        PlaceHero(run, g.Position() + g.Forward() * 4.0f);
        int hp = run.Hero().hp;
        run.Frames(3);
        EXPECT_EQ(guard->PlayerInSightRange(), !wall);
        EXPECT_EQ(guard->alertIcon->ActiveSelf(), !wall);
        EXPECT_EQ(guard->Cone()->IsChasing(), !wall);
        // The fan: its middle ray stops at the pillar; its edge rays run their full length.
        const engine::Mesh* fan = guard->Cone()->ConeMesh();
        ASSERT_NE(fan, nullptr);
        ASSERT_EQ(fan->VertexCount(), 121);
        const std::vector<Vector3>& v = fan->Vertices();
        if (wall)
            EXPECT_LT(v[60].Magnitude(), 2.0f) << "the pillar notches the cone";
        else
            EXPECT_GT(v[60].Magnitude(), 4.0f) << "the hero does not cut the cone";
        run.Seconds(2.2f);
        EXPECT_EQ(run.Hero().hp, wall ? hp : hp - 2) << "one shot a second from the first aimed second";
    }
}

// Shot after shot a guard kills the hero and stops firing at it; a rewarded revive brings it back and
// the level is won.
TEST(Guards, TheHeroShotDeadByAGuardRevivesAndPlaysOn) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 10);
    bool placed = false;
    int deadFrames = 0, hpAtDeath = 0, shotWhileDead = 0;
    auto ambush = [&] {
        Player& hero = run.Hero();
        if (!placed && Vantora::StateManager::currentState == Vantora::State::Game) {
            placed = true;
            GunEnemy* guard = Guard(run, "Guard 1");
            guard->gunFireRate = 30;  // faster than the hero can close in
            guard->patrolSpeed = 0;
            engine::Transform& g = guard->GetTransform();
            PlaceHero(run, g.Position() + g.Forward() * 3.0f);
        }
        if (!hero.IsDead) {
            // Back on its feet: the guard fires at its usual rate again.
            if (deadFrames > 0)
                if (GunEnemy* guard = Guard(run, "Guard 1")) guard->gunFireRate = 1;
            deadFrames = 0;
            return;
        }
        if (deadFrames++ == 0) hpAtDeath = hero.hp;
        if (hero.hp != hpAtDeath) ++shotWhileDead;
    };
    ScriptedPlayer player(run, {.revives = 1, .everyFrame = ambush});
    test::LevelResult result = player.Play();
    EXPECT_TRUE(placed);
    EXPECT_EQ(result.revives, 1) << result.note;
    EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
    EXPECT_EQ(shotWhileDead, 0) << "no shot lands on a dead hero";
}

}  // namespace
