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
#include "game/Scripts/Entities/FlamethrowerEnemy.h"
#include "game/Scripts/Entities/FlamethrowerManager.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/SniperEnemy.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Objects/Flamethrower.h"
#include "game/Scripts/Objects/TrainManager.h"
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
    for (int level : {2, 10, 11, 12, 13}) {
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
        if (wall) {
            ASSERT_NE(engine::Instantiate(run.library->LoadTemplate("templates/level/Pillar.json"),
                                          g.Position() + g.Forward() * 2.0f, engine::Quaternion::identity),
                      nullptr);
        }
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

// Level 13's flamethrower: the hero standing in the flame loses a hit point at once and one every tick
// until the flame stops; then nothing.
TEST(Hazards, AHeroInTheFlameTakesATickAtOnceAndEveryTickWhileItBurns) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 13);
    run.TouchPlayfield();
    Flamethrower* flame = run.Find("Level 13(Clone)/Flamethrower")->GetComponent<Flamethrower>();
    ASSERT_NE(flame, nullptr);
    // Into the flame the frame it lights.
    ASSERT_TRUE(run.RunUntil([&] { return !flame->IsFiring(); }, 600));
    ASSERT_TRUE(run.RunUntil([&] { return flame->IsFiring(); }, 600));
    PlaceHero(run, run.InLevel({-2.7f, 0, 0}));
    int hp = run.Hero().hp;
    struct Check {
        float seconds;  // after the hero was put there
        int lost;
    };
    float t = 0;
    // Ticks every 0.4 s from the entry: at 0, 0.4, 0.8 and 1.2; the flame burns 1.6 s.
    for (const Check c : {Check{0.1f, 1}, Check{0.35f, 1}, Check{0.45f, 2}, Check{0.85f, 3}, Check{1.25f, 4},
                          Check{2.4f, 4}}) {
        run.Seconds(c.seconds - t);
        t = c.seconds;
        EXPECT_EQ(hp - run.Hero().hp, c.lost) << "at " << c.seconds << " s";
    }
    EXPECT_FALSE(flame->IsFiring());
}

// Level 12's first thrower lobs its grenade at the marked spot: a hero standing there dies; the marker
// goes when the grenade bursts.
TEST(Hazards, AGrenadeKillsTheHeroOnItsMarkAndTheMarkGoes) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 12);
    run.TouchPlayfield();
    GrenadeEnemy* thrower = run.Find("Level 12(Clone)/Grenade Thrower 1")->GetComponent<GrenadeEnemy>();
    ASSERT_NE(thrower, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return thrower->TargetMarker()->ActiveSelf(); }, 600));
    engine::Transform& mark = thrower->TargetMarker()->GetTransform();
    EXPECT_NEAR(mark.LossyScale().x, 1.6f, 1e-3f) << "the marker is as wide as the blast";
    PlaceHero(run, mark.Position());
    ASSERT_TRUE(run.RunUntil([&] { return run.Hero().IsDead; }, 400)) << "the grenade lands on the mark";
    run.Frames(2);
    EXPECT_FALSE(thrower->TargetMarker()->ActiveSelf());
}

// Level 11's sniper follows the hero before the start without firing; from the start it fires every
// two seconds, and a bullet that reaches the hero costs a hit point.
TEST(Hazards, TheSniperAimsBeforeTheStartAndFiresAtItsRateAfter) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 11);
    SniperEnemy* sniper = run.Find("Level 11(Clone)/Sniper")->GetComponent<SniperEnemy>();
    ASSERT_NE(sniper, nullptr);
    PlaceHero(run, run.InLevel({3, 0, -13}));
    run.Seconds(1.0f);
    Vector3 toHero = run.Hero().GetTransform().Position() - sniper->GetTransform().Position();
    toHero.y = 0;
    EXPECT_LT(Vector3::Angle(sniper->GetTransform().Forward(), toHero), 2.0f);
    EXPECT_EQ(sniper->Shots(), 0) << "no shot before the start";
    run.TouchPlayfield();
    run.Frames(1);
    PlaceHero(run, run.InLevel({3, 0, -13}));
    int hp = run.Hero().hp;
    run.Seconds(1.9f);
    EXPECT_EQ(sniper->Shots(), 0);
    run.Seconds(0.2f);
    EXPECT_EQ(sniper->Shots(), 1);
    run.Seconds(1.0f);
    EXPECT_EQ(run.Hero().hp, hp - 1) << "the bullet found the hero";
}

// Level 13's other hazards, each met by a hero standing in its way: the sliding blade, the train and the
// block bridge over the pit (the blocks blink, drop, and the hero falls to the pit's floor).
TEST(Hazards, TheBladeTheTrainAndThePitKillTheHeroInTheirWay) {
    struct Case {
        const char* name;
        Vector3 at;  // in the level
        float seconds;  // enough for the hazard to come round
    };
    for (const Case& c : {Case{"sliding blade", {0, 0, -5}, 4}, Case{"train", {0, 0, 5.5f}, 5},
                          Case{"falling blocks", {0, 0, 10}, 3}}) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 13);
        run.TouchPlayfield();
        run.Frames(1);
        PlaceHero(run, run.InLevel(c.at));
        EXPECT_TRUE(run.RunUntil([&] { return run.Hero().IsDead; }, static_cast<int>(c.seconds * 60)));
    }
}

TEST(Hazards, TheTrainStartsOverAtItsTracksOriginEachTimeItReachesTheEnd) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 13);
    TrainManager* track = run.Find("Level 13(Clone)/Train Track")->GetComponent<TrainManager>();
    ASSERT_NE(track, nullptr);
    int restarts = track->Restarts();
    // 22 units at 7 a second: a little over 3 s a run.
    ASSERT_TRUE(run.RunUntil([&] { return track->Restarts() > restarts; }, 240));
    EXPECT_LT(track->train->LocalPosition().z, 0.2f);
    run.Seconds(1.0f);
    EXPECT_NEAR(track->train->LocalPosition().z, 7.0f, 0.3f);
}

// Level 10's flamethrower guard with a hero 2 m in front of it: held still, its flames burn a hit point at
// once and one every 0.4 s; sweeping, the guard turns while its cone stays where it faced.
TEST(Guards, AFlamethrowerGuardInRangeSweepsItsFlamesOverTheHero) {
    for (float sweep : {0.0f, 30.0f}) {
        SCOPED_TRACE(sweep);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 10);
        run.TouchPlayfield();
        run.Frames(1);
        FlamethrowerEnemy* guard = run.Find("Level 10(Clone)/Flame Guard")->GetComponent<FlamethrowerEnemy>();
        ASSERT_NE(guard, nullptr);
        guard->patrolSpeed = 0;
        guard->attackRotationAmount = sweep;
        engine::Transform& g = guard->GetTransform();
        PlaceHero(run, g.Position() + g.Forward() * 2.0f);
        int hp = run.Hero().hp;
        ASSERT_TRUE(run.RunUntil([&] { return guard->IsSweeping(); }, 30)) << "the hero in its cone and range";
        EXPECT_TRUE(guard->Flames()->FlamesOn());
        if (sweep == 0.0f) {
            run.Seconds(0.1f);
            EXPECT_EQ(hp - run.Hero().hp, 1) << "the first tick at once";
            run.Seconds(0.4f);
            EXPECT_EQ(hp - run.Hero().hp, 2) << "the next a tick later";
        } else {
            run.Seconds(0.05f);
            Vector3 cone = guard->Cone()->GetTransform().Forward(), facing = g.Forward();
            run.Seconds(0.35f);
            EXPECT_GT(Vector3::Angle(g.Forward(), facing), 5.0f) << "the guard sweeps";
            EXPECT_LT(Vector3::Angle(guard->Cone()->GetTransform().Forward(), cone), 0.5f) << "its cone is held";
        }
    }
}

}  // namespace
