// Defend waves: the spawner's groups by quota and delay, the quota raised for a replayed level, the hand-out
// of civilians (whichever start runs first, and drawn again among the living), chasers failing the level
// at a civilian's touch, freezing in slow motion and walking again after it, waking their neighbours as they
// die and stopping at the level end. The shipped chaser and civilian templates, the real hero.

#include "HeroTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// Each test gets its own fixture object, so `scene` starts fresh and the helpers build into that
// one world. What is static, such as the game state and the preferences, is not part of it and has
// to be put back by the tests themselves.
class DefendWaves : public ::testing::Test {
  protected:
    Civilian* MakeCivilian(const Vector3& at) {
        return engine::Instantiate(scene.library.LoadTemplate("templates/level/Civilian.json"), at,
                                   engine::Quaternion::identity)
            ->GetComponent<Civilian>();
    }
    // The chaser is instantiated first and only then hung under `parent`. No frame passes in
    // between, so a chaser put under an inactive spawner does not start before that spawner is
    // switched on.
    ChasingEnemy* MakeChaser(const Vector3& at, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::Instantiate(scene.library.LoadTemplate("templates/level/Chasing Enemy.json"), at,
                                                    engine::Quaternion::identity);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), true);
        return o->GetComponent<ChasingEnemy>();
    }
    // A spawner with one spawn point at z = 20; woken after `configure`.
    EnemySpawner* MakeSpawner(const std::function<void(EnemySpawner&)>& configure = {}) {
        // Made inactive and returned that way. The caller switches it on with SetActive(true) once
        // the quota and the civilians are in place, so the spawner's start already sees them.
        engine::GameObject* o = scene.Child("Wave Spawner", nullptr, false);
        engine::GameObject* point = scene.Child("Spawn", o);
        point->GetTransform().SetPosition({0, 0, 20});
        auto* s = o->AddComponent<EnemySpawner>();
        s->enemyPrefab = scene.library.LoadTemplate("templates/level/Chasing Enemy.json");
        s->spawnpoints = {&point->GetTransform()};
        if (configure) configure(*s);
        return s;
    }
    static int Chasers(engine::World& world) { return static_cast<int>(world.FindObjectsOfType<ChasingEnemy>().size()); }

    test::HeroWorld scene;
};

// Each row is one spawner run from before play to past its quota. The counts are running totals,
// not group sizes.
TEST_F(DefendWaves, GroupsComeSpawnDelayApartUntilTheQuotaIsReached) {
    struct Case {
        const char* name;
        int total, perGroup;
        std::vector<int> afterEachDelay;  // chasers made by the first frame of play, then after each delay
    };
    // In the first row 7 chasers in groups of 3 give 3, then 6, then 7, because the last group is
    // cut down to the one still owed. The repeated 7 shows that nothing follows once the quota is
    // met. In the second row the quota of 4 cuts the very first group of 5.
    const Case cases[] = {
        {"7 in threes", 7, 3, {3, 6, 7, 7}},
        {"4 in one group of 5", 4, 5, {4, 4}},
        {"no group size, no chasers", 5, 0, {0, 0, 0}},
        {"no quota", 0, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case, so the count starts at zero. The spawner is built by hand below
        // because MakeSpawner works in the fixture's `scene`, not in `w`.
        test::HeroWorld w;
        w.MakeHero(LevelType::Defend, true);
        // The chasers need somebody to be sent after: without a living civilian they would go for
        // the hero, and the targeting check at the end of the case would fail.
        engine::Instantiate(w.library.LoadTemplate("templates/level/Civilian.json"), {0, 0, -15}, engine::Quaternion::identity);
        engine::GameObject* o = w.Child("Wave Spawner", nullptr, false);
        engine::GameObject* point = w.Child("Spawn", o);
        point->GetTransform().SetPosition({0, 0, 20});
        auto* s = o->AddComponent<EnemySpawner>();
        s->enemyPrefab = w.library.LoadTemplate("templates/level/Chasing Enemy.json");
        s->spawnpoints = {&point->GetTransform()};
        s->TotalEnemies = c.total;
        s->enemiesToSpawn = c.perGroup;
        s->spawnDelay = 2.0f;
        o->SetActive(true);
        w.Seconds(1.0f);
        EXPECT_EQ(Chasers(w.world), 0) << "nothing before the game state is Game";
        StateManager::SetState(State::Game);
        // The first group is due on the first frame of play and waits for no delay, which is why
        // entry 0 is checked before any time has passed.
        w.Frames(1);
        for (size_t i = 0; i < c.afterEachDelay.size(); ++i) {
            EXPECT_EQ(Chasers(w.world), c.afterEachDelay[i]) << "after " << i << " delays";
            EXPECT_EQ(s->SpawnCount(), c.afterEachDelay[i]);
            w.Seconds(2.0f);
            w.Frames(1);  // the delay's last frame leaves a rounding's worth of time
        }
        // In the rows that make no chasers this loop has nothing to visit, so it says something
        // only about the first two.
        for (ChasingEnemy* chaser : w.world.FindObjectsOfType<ChasingEnemy>())
            EXPECT_TRUE(chaser->IsTargetingCivilian() && chaser->Walking) << "sent after a civilian at once";
        // The state is static and outlives `w`. Left at Game, it would let the next case's spawner
        // start during the second in which nothing may appear.
        StateManager::SetState(State::PreGame);
    }
}

// The spawner looks up its own object name in the preferences, here the "Wave Spawner" that
// MakeSpawner gives it. The name is therefore part of the saved data: renaming the object loses
// the raise.
TEST_F(DefendWaves, AReplayedLevelRaisesTheQuotaByItsIncreaseKeyedByTheSpawnersName) {
    struct Case {
        int stored;  // under "Wave Spawner"; -1 none
        int quota;
    };
    // Only a stored 1 counts as already played and gives 7 + 3 = 10. A missing key, 0 and 2 all
    // leave the quota at 7.
    for (const Case c : {Case{-1, 7}, Case{0, 7}, Case{1, 10}, Case{2, 7}}) {
        SCOPED_TRACE(c.stored);
        // The preferences outlast a pass of the loop, so the value left by the pass before has to
        // go, or the "none" case could read an old one.
        engine::Prefs::DeleteKey("Wave Spawner");
        if (c.stored >= 0) engine::Prefs::SetInt("Wave Spawner", c.stored);
        EnemySpawner* s = MakeSpawner([](EnemySpawner& sp) {
            sp.TotalEnemies = 7;
            sp.TotalEnemyIncrease = 3;
        });
        MakeCivilian({0, 0, -15});
        s->GetGameObject().SetActive(true);
        scene.Frames(1);
        EXPECT_EQ(s->EnemyCount(), c.quota);
        EXPECT_EQ(s->LevelAlreadyPlayed(), c.stored == 1);
        // The old spawner goes, with a frame to let it, before the next pass makes another one of
        // the same name.
        engine::Destroy(&s->GetGameObject());
        scene.Frames(1);
    }
}

// Two chasers reach the spawner by different routes, one that has already chosen a target and one
// that has not started yet. Both must end up with the living civilian.
TEST_F(DefendWaves, StartingChasersGetALivingCivilianWhicheverStartRunsFirst) {
    Player* hero = scene.MakeHero(LevelType::Defend, true);
    Civilian* dead = MakeCivilian({-3, 0, -15});
    Civilian* alive = MakeCivilian({3, 0, -15});
    scene.Frames(1);
    // One point of damage kills a civilian. The frame before it lets both civilians start, and the
    // frame after it lets the death take effect before a chaser looks for a target.
    dead->TakeDamage(Vector3::forward, 1);
    scene.Frames(1);
    // One chaser started before the spawner (its target the hero), one made with it.
    ChasingEnemy* early = MakeChaser({0, 0, 5});
    scene.Frames(1);
    // An assertion rather than an expectation: the later check proves a new draw only if this
    // chaser really began with the hero as its target.
    ASSERT_EQ(early->Target(), &hero->GetTransform());
    EnemySpawner* s = MakeSpawner();
    early->GetTransform().SetParent(&s->GetTransform(), true);
    // Its parent is still inactive, so this chaser and the spawner start together once the spawner
    // is switched on, and the result must not depend on which of them goes first.
    ChasingEnemy* late = MakeChaser({2, 0, 5}, &s->GetGameObject());
    s->GetGameObject().SetActive(true);
    scene.Frames(2);
    for (ChasingEnemy* c : {early, late}) {
        EXPECT_EQ(c->Target(), &alive->GetTransform()) << "drawn again among the living";
        EXPECT_TRUE(c->IsTargetingCivilian());
        EXPECT_FALSE(c->Walking) << "a starting chaser waits for the run's start";
    }
}

TEST_F(DefendWaves, WithNoCivilianLeftASpawnedChaserGoesForTheHeroAtOnce) {
    Player* hero = scene.MakeHero(LevelType::Defend, true);
    Civilian* only = MakeCivilian({0, 0, -15});
    EnemySpawner* s = MakeSpawner([](EnemySpawner& sp) {
        sp.TotalEnemies = 1;
        sp.enemiesToSpawn = 1;
    });
    s->GetGameObject().SetActive(true);
    scene.Frames(1);
    // The civilian dies after the spawner has started but before play, when no chaser exists yet.
    // The spawner must therefore look at who is alive when it spawns, not at what it found when it
    // started.
    only->TakeDamage(Vector3::forward, 1);
    StateManager::SetState(State::Game);
    scene.Frames(2);
    std::vector<ChasingEnemy*> made = scene.world.FindObjectsOfType<ChasingEnemy>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Target(), &hero->GetTransform());
    EXPECT_TRUE(made[0]->Walking);
    made[0]->Alert();
    Vector3 before = made[0]->GetTransform().Position();
    scene.Seconds(0.5f);
    // The distance to the hero is compared rather than a coordinate, so the check holds wherever
    // MakeHero puts the hero.
    EXPECT_LT(Vector3::Distance(made[0]->GetTransform().Position(), hero->GetTransform().Position()),
              Vector3::Distance(before, hero->GetTransform().Position()))
        << "it walks";
    StateManager::SetState(State::PreGame);
}

// The loss and the damage are two separate things here: the touch alone ends the level, while the
// civilian is hurt only by AttackEffect, which the animation normally calls.
TEST_F(DefendWaves, AChaserTouchingACivilianLosesTheLevelEvenWithoutItsBlow) {
    GameManager* game = scene.MakeGameManager();
    scene.MakeHero(LevelType::Defend, true);
    Civilian* civilian = MakeCivilian({0, 0, 0});
    ChasingEnemy* chaser = MakeChaser({0, 0, 3});
    scene.Frames(1);
    game->StartGame();
    chaser->ChangeTarget(&civilian->GetTransform(), false);
    chaser->Alert();
    // Steps one frame at a time, up to 300 frames or five seconds, and stops on the first frame of
    // the strike. The animator has to be halted right then, before the blow's event is due.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 300 && !chaser->IsStriking(); ++i) scene.Frames(1);
        return chaser->IsStriking();
    }()) << "the chaser never reached the civilian";
    EXPECT_FALSE(chaser->Walking);
    chaser->GetComponent<engine::Animator>()->speed = 0.0f;  // the blow's event never fires
    scene.Seconds(1.5f);
    EXPECT_EQ(StateManager::currentState, State::Revive) << "lost at the touch";
    EXPECT_EQ(civilian->hp, 1) << "no blow, no damage";
    // The Ref turns empty when the civilian is destroyed, whereas the raw pointer would dangle.
    // After the blow only `hit` may be asked.
    engine::Ref<Civilian> hit = civilian;
    // The blow is struck by hand, in place of the event that the halted animator cannot send.
    chaser->AttackEffect();
    scene.Frames(2);
    EXPECT_FALSE(hit) << "the blow lands: the civilian dies into its ragdoll";
}

TEST_F(DefendWaves, SlowMotionFreezesAChaserAndFullSpeedSetsItWalkingAgain) {
    scene.MakeGameManager();
    Player* hero = scene.MakeHero(LevelType::Defend, true);
    Civilian* civilian = MakeCivilian({0, 0, -30});
    ChasingEnemy* chaser = MakeChaser({0, 0, 10});
    scene.Frames(1);
    chaser->ChangeTarget(&civilian->GetTransform(), false);
    chaser->Alert();
    scene.Frames(5);
    // The civilian stands at z = -30 and the chaser starts at z = 10, so walking shows as a
    // falling z.
    auto z = [&] { return chaser->GetTransform().Position().z; };
    float walking = z();
    scene.Frames(10);
    EXPECT_LT(z(), walking) << "walking";
    // The time scale is global. It goes back to 1 further down, both to test the thaw and to keep
    // later tests from running slowly.
    engine::Time::timeScale = 0.3f;  // a finisher's slow motion
    scene.Frames(1);
    EXPECT_TRUE(chaser->IsFrozen());
    EXPECT_EQ(chaser->GetComponent<engine::Animator>()->speed, 0.0f);
    float frozen = z();
    scene.Frames(30);
    // Exact standstill is asked for, not just a slower walk: at a scale of 0.3 time still passes,
    // so a chaser that merely slowed down would have moved in these 30 frames.
    EXPECT_FLOAT_EQ(z(), frozen);
    engine::Time::timeScale = 1.0f;
    scene.Frames(2);
    EXPECT_FALSE(chaser->IsFrozen());
    EXPECT_EQ(chaser->GetComponent<engine::Animator>()->speed, 1.0f);
    scene.Frames(20);
    EXPECT_LT(z(), frozen) << "it walks again";
    (void)hero;
}

TEST_F(DefendWaves, ADyingChaserWakesTheEnemiesWithinItsRadius) {
    scene.MakeHero(LevelType::Defend, true, {0, 0, -20});
    ChasingEnemy* dying = MakeChaser({0, 0, 0});
    // Both distances are taken from the dying chaser's own radius, half a unit inside and two
    // units outside, so the test survives a change of the radius in the template.
    ChasingEnemy* near = MakeChaser({dying->alertRadius - 0.5f, 0, 0});
    ChasingEnemy* far = MakeChaser({dying->alertRadius + 2.0f, 0, 0});
    scene.Frames(1);
    ASSERT_FALSE(near->IsAlerted());
    // The neighbours are woken within this call; no frame runs before the checks. Only `near` and
    // `far` are read afterwards, not the chaser that died.
    dying->Ragdoll(Vector3::forward, 1.0f);
    EXPECT_TRUE(near->IsAlerted());
    EXPECT_FALSE(far->IsAlerted());
}

TEST_F(DefendWaves, AtTheLevelEndWalkingChasersStopInChaseIdle) {
    GameManager* game = scene.MakeGameManager();
    scene.MakeHero(LevelType::Defend, true);
    Civilian* civilian = MakeCivilian({0, 0, -30});
    ChasingEnemy* chaser = MakeChaser({0, 0, 10});
    scene.Frames(1);
    chaser->ChangeTarget(&civilian->GetTransform(), false);
    chaser->Alert();
    scene.Frames(5);
    // The flag is set directly, without playing the level to its end, so the chaser must notice it
    // by itself in its own update.
    game->Finished = true;
    scene.Frames(2);
    EXPECT_FALSE(chaser->Walking);
    EXPECT_TRUE(chaser->GetComponent<engine::Animator>()->GetCurrentStateInfo().IsName("Chase Idle"));
    float at = chaser->GetTransform().Position().z;
    scene.Frames(20);
    EXPECT_FLOAT_EQ(chaser->GetTransform().Position().z, at);
}

}  // namespace

namespace {

// A chaser walked by a navigation agent over the test floor: it sets off when the run starts, and heads for
// where its civilian stood when it was given it.
TEST_F(DefendWaves, AnAgentWalksAChaserToWhereItsTargetStoodWhenGiven) {
    // The floor hangs under the object with the surface, and its box is 1 high and centred at y =
    // -0.5, which puts the walkable top at y = 0 where the characters stand.
    engine::GameObject* walkable = engine::GameObject::Create("Walkable");
    auto* surface = walkable->AddComponent<engine::NavMeshSurface>();
    engine::GameObject* floor = engine::GameObject::Create("Floor", &walkable->GetTransform());
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::NavMeshSource>()->AddBox(Vector3::zero, {30, 1, 50});
    ASSERT_TRUE(surface->BuildNavMesh());
    scene.MakeGameManager();
    scene.MakeHero(LevelType::Defend, true, {-8, 0, -20});
    Civilian* civilian = MakeCivilian({0, 0, -10});
    ChasingEnemy* chaser = MakeChaser({0, 0, 6});
    // At speed 3 the 16 units from z = 6 to z = -10 take about 5.3 seconds, so the 8 seconds given
    // below leave room for turning and for the short start towards the hero.
    chaser->GetGameObject().AddComponent<engine::NavMeshAgent>()->speed = 3.0f;
    scene.Frames(1);
    scene.Seconds(1.0f);
    EXPECT_NEAR(chaser->GetTransform().Position().z, 6.0f, 0.05f) << "waiting for the run";
    StateManager::SetState(State::Game);
    scene.Frames(2);
    EXPECT_TRUE(chaser->GetComponent<engine::NavMeshAgent>()->HasPath()) << "it sets off for the hero";
    // A civilian handed out in play: the agent heads for the spot where it stood then.
    const Vector3 stood = civilian->GetTransform().Position();
    chaser->ChangeTarget(&civilian->GetTransform(), false);
    // Moved 4 units aside after it was handed out. The end point may lie at most 1.2 units from
    // the old spot, so an agent that followed the civilian could not pass.
    civilian->GetTransform().SetPosition({4, 0, -10});
    scene.Seconds(8.0f);
    Vector3 at = chaser->GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - stood.x, at.z - stood.z), 1.2f) << "at the spot given, not the civilian's new one";
    StateManager::SetState(State::PreGame);
}

}  // namespace
