// Bosses and advanced melee enemies on the shipped templates: hit points by the length of their waypoint chain, the retreats after
// every five hits, the hit reactions by parity, the silent last hit that hands the boss to the finisher,
// the dual-sword strike that hurts once, the sniper that keeps firing, and the level check for what a
// Boss level needs.

#include "HeroTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/BossModelSpawner.h"
#include "game/Scripts/Entities/DualSwordBoss.h"
#include "game/Scripts/Entities/DualSwordEnemy.h"
#include "game/Scripts/Objects/WalkableArea.h"
#include "game/Scripts/Entities/SniperBoss.h"
#include "game/Scripts/Managers/LevelSpawner.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Utilities/WaypointGizmos.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// Drops shipped boss and dual-sword templates into a small world with a grounded hero, steps it by
// frames or seconds, and checks what the attacks and hits leave behind. Each test that uses this
// scene builds its own, then calls the boss or enemy directly (Attacked, StartAttack,
// AttackPlayer) instead of waiting for its own decisions. A boss needs its route first: MakeRoute
// comes before MakeBoss, because the hit points and retreats are checked against the number of
// points. The level check and the range rule are static functions, tested from tables without this
// scene.
class BossScene : public test::HeroWorld {
  public:
    BossScene() {
        world.AddSubsystem<engine::Navigation>();
        game = MakeGameManager();
        camera = MakeCamera();
        hero = MakeHero(LevelType::Boss);
        Land(*hero);
        StateManager::SetState(State::Game);
    }

    // A route marked for the boss, its points 4 m apart ahead of the hero.
    void MakeRoute(int points) {
        // The points are children of the route object, in chain order: three points lie at z 0, 4
        // and 8.
        WaypointGizmos* route = Make<WaypointGizmos>("Boss Route");
        route->UsedByBoss = true;
        for (int i = 0; i < points; ++i)
            Child(("Point " + std::to_string(i + 1)).c_str(), &route->GetGameObject())
                ->GetTransform()
                .SetPosition({0, 0, 4.0f * static_cast<float>(i)});
    }

    // Runs one frame before returning, so the boss has started up and callers can read its hit
    // points at once. The result is null when the template carries no T, so callers that depend on
    // it assert first.
    template <typename T>
    T* MakeBoss(const char* path, const Vector3& at = {0, 0, 0}) {
        engine::GameObject* o = engine::Instantiate(library.LoadTemplate(path), at, engine::Quaternion::identity);
        Frames(1);
        return o->GetComponent<T>();
    }

    // Inside the class this name hides the State enum for plain use. The constructor's State::Game
    // still finds the enum, because a name before :: is looked up among types and namespaces only.
    std::string State(Boss& boss) { return boss.GetComponent<engine::Animator>()->GetCurrentStateInfo(0).name; }

    // Borrowed pointers to components living in the world; this class never deletes them.
    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    Player* hero = nullptr;
};

TEST(Boss, HitPointsRetreatsAndHitReactionsFollowTheChain) {
    struct Case {
        int waypoints, hp;
        // One waypoint gives 5 hit points and nowhere to go, so no retreat. Three give 15, with
        // moves after hits 5 and 10; the fifteenth hit is the finisher's.
        std::vector<int> retreatsAfter;  // hit numbers
    };
    for (const Case& c : {Case{1, 5, {}}, Case{3, 15, {5, 10}}}) {
        SCOPED_TRACE(c.waypoints);
        BossScene s;
        s.MakeRoute(c.waypoints);
        engine::Ref<Boss> boss = s.MakeBoss<Boss>("templates/level/Boss.json");
        ASSERT_TRUE(boss);
        EXPECT_EQ(boss->maxHP, c.hp);
        EXPECT_EQ(boss->hp, c.hp);

        std::vector<int> retreats;
        // Stops one hit short of the total, so 15 hit points take 14 ordinary hits here and the
        // last one is checked separately below.
        for (int hit = 1; hit < c.hp; ++hit) {
            SCOPED_TRACE(hit);
            // Read before the hit, because the waypoint index is what shows a retreat once the
            // second has passed.
            int before = boss->CurrentWaypoint();
            boss->Attacked();
            // Hit 1 with an even number left, Hit 2 with an odd one: 14 left plays "Hit 1".
            EXPECT_EQ(s.State(*boss), (c.hp - hit) % 2 == 0 ? "Hit 1" : "Hit 2");
            s.Seconds(1.0f);  // any retreat is over and the reaction played out
            EXPECT_FALSE(boss->IsMoving);
            if (boss->CurrentWaypoint() != before) retreats.push_back(hit);
        }
        EXPECT_EQ(retreats, c.retreatsAfter);
        // The retreats use up the chain: two moves from index 0 end at index 2 of three points,
        // and a single point stays at index 0.
        EXPECT_EQ(boss->CurrentWaypoint(), c.waypoints - 1);

        // The last hit point: no reaction, no blood, no retreat; the finisher takes it.
        engine::ParticleSystem* blood = boss->bloodParticles.Get();
        ASSERT_NE(blood, nullptr);
        // Earlier hits may have left the blood playing. Stopping it first means that IsPlaying
        // below can only be true if the last hit started it again.
        blood->Stop();
        // The animation state and hit count before the last hit are the baseline: both must come
        // out unchanged although the boss is now dead.
        std::string standing = s.State(*boss);
        int hits = boss->HitCount();
        boss->Attacked();
        EXPECT_TRUE(boss->IsDead);
        EXPECT_EQ(s.State(*boss), standing);
        EXPECT_FALSE(blood->IsPlaying());
        EXPECT_EQ(blood->GetTransform().Parent(), nullptr) << "the blood stays in the world";
        EXPECT_EQ(boss->HitCount(), hits);
        EXPECT_TRUE(s.hero->IsExecuting) << "the hero's boss finisher runs";
        EXPECT_EQ(s.game->EnemiesKilled(), 0) << "the kill comes when the finisher ends";
    }
}

TEST(Boss, AHitBossStopsFacingTheHeroUntilItsNextRetreat) {
    BossScene s;
    // Two points give 10 hit points, so the single hit below is far from the fifth and no retreat
    // comes to turn the boss back to the hero.
    s.MakeRoute(2);
    Boss* boss = s.MakeBoss<Boss>("templates/level/Boss.json", {0, 0, 0});
    s.Frames(2);
    test::ExpectNear(boss->GetTransform().Forward(), {0, 0, -1}, 1e-2f);  // the hero stands at z -10
    boss->Attacked();
    // A boss still tracking the hero would swing from -z towards +x during the next five frames.
    s.hero->GetTransform().SetPosition({8, 0, 0});
    s.Frames(5);
    test::ExpectNear(boss->GetTransform().Forward(), {0, 0, -1}, 1e-2f);
}

TEST(Boss, ADualSwordStrikeHurtsTheHeroOnceOverManyPhysicsSteps) {
    BossScene s;
    s.MakeRoute(1);
    // Within sword reach: 1.2 m in front of the hero along z, with the boss then turned to face
    // back at it.
    Vector3 at = s.hero->GetTransform().Position() + Vector3{0, 0, 1.2f};
    DualSwordBoss* boss = s.MakeBoss<DualSwordBoss>("templates/level/Dual Sword Boss.json", at);
    ASSERT_NE(boss, nullptr);
    boss->GetTransform().SetForward({0, 0, -1});
    boss->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);  // it holds its place
    int hp = s.hero->hp;
    boss->StartAttack();
    // The strike stays open for all 40 frames with the hero in reach. The damage is read before
    // EndAttack, so the single loss comes from the strike's own limit and not from its being
    // closed.
    s.Frames(40);
    EXPECT_EQ(s.hero->hp, hp - boss->attackDamage);
    boss->EndAttack();
}

TEST(Boss, TheSniperBossKeepsFiringAtAHeroWhoLeftItsRangeButNotAtADeadOne) {
    BossScene s;
    s.MakeRoute(1);
    SniperBoss* boss = s.MakeBoss<SniperBoss>("templates/level/Sniper Boss.json", s.hero->GetTransform().Position() +
                                                                                      Vector3{0, 0, 4});
    ASSERT_NE(boss, nullptr);
    s.Frames(5);
    ASSERT_TRUE(boss->PlayerInRange());
    int shots = boss->Shots();
    EXPECT_GT(shots, 0) << "the first shot comes at once";
    // The sniper stands 4 m from the hero's old place at z -10, so this puts about 24 m between
    // them.
    s.hero->GetTransform().SetPosition({0, 0, -30});
    s.Seconds(9.0f);
    EXPECT_GT(boss->Shots(), shots) << "out of range, still fired at";
    s.hero->IsDead = true;
    // Counted again after the death flag is set, with no frame in between, so shots fired at the
    // living hero don't blur the result. The wait is the same nine seconds that brought a further
    // shot above, which makes the silence meaningful.
    shots = boss->Shots();
    s.Seconds(9.0f);
    EXPECT_EQ(boss->Shots(), shots) << "nothing against a dead hero";
}

TEST(Boss, ABossLevelWithoutItsRouteOrDisplayIsNamedAtLoad) {
    struct Case {
        LevelType type;
        // With route false no chain is built, so marked has no effect in that row.
        bool route, marked, display;
        std::string missing;
    };
    const Case cases[] = {
        {LevelType::Boss, true, true, true, ""},
        {LevelType::Boss, false, false, true, "a waypoint chain with 'UsedByBoss' set"},
        {LevelType::Boss, true, false, true, "a waypoint chain with 'UsedByBoss' set"},
        {LevelType::Boss, true, true, false, "a BossModelSpawner"},
        {LevelType::Boss, false, false, false, "a waypoint chain with 'UsedByBoss' set and a BossModelSpawner"},
        {LevelType::Combo, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Declared before the world, so it is destroyed after it and outlives the objects in it.
        test::HeroContent content;
        engine::World world;
        engine::GameObject* level = engine::GameObject::Create("Level");
        level->AddComponent<LevelSettings>()->LevelType = c.type;
        if (c.route) {
            engine::GameObject* route = engine::GameObject::Create("Route", &level->GetTransform());
            route->AddComponent<WaypointGizmos>()->UsedByBoss = c.marked;
        }
        if (c.display) engine::GameObject::Create("Display", &level->GetTransform())->AddComponent<BossModelSpawner>();
        EXPECT_EQ(LevelSpawner::MissingBossParts(*level), c.missing);
    }
}

}  // namespace

namespace {

// Entering needs a distance of at most the range, 2.0 included. Once in, the enemy stays in range
// a little further out: 2.75 still holds and 2.8 does not. So 2.3 gives either answer, depending
// on wasInRange. Losing sight ends it at any distance tested, even 1.0.
TEST(AdvancedEnemy, TheAttackRangeHoldsWithHysteresis) {
    struct Case {
        bool inSight;
        float distance;
        bool wasInRange, inRange;
    };
    const float range = 2.0f;
    const Case cases[] = {
        {true, 1.9f, false, true},  {true, 2.0f, false, true},  {true, 2.3f, false, false},
        {true, 2.3f, true, true},   {true, 2.75f, true, true},  {true, 2.8f, true, false},
        {false, 1.0f, true, false}, {false, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.wasInRange ? " (was in range)" : ""));
        EXPECT_EQ(AdvancedEnemy::InAttackRange(c.inSight, c.distance, range, c.wasInRange), c.inRange);
    }
}

TEST(AdvancedEnemy, ADualSwordStrikeHurtsOnceOverManyPhysicsSteps) {
    BossScene s;
    Vector3 at = s.hero->GetTransform().Position() + Vector3{0, 0, 1.0f};
    engine::GameObject* o = engine::Instantiate(s.library.LoadTemplate("templates/level/Dual Sword Enemy.json"), at,
                                                engine::Quaternion::identity);
    DualSwordEnemy* enemy = o->GetComponent<DualSwordEnemy>();
    ASSERT_NE(enemy, nullptr);
    s.Frames(1);
    enemy->GetTransform().SetForward({0, 0, -1});
    // With the agent off the enemy can't walk out of reach, so the hero stays beside the blades
    // for the whole strike.
    enemy->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    int hp = s.hero->hp;
    enemy->AttackPlayer(true);  // as after a dash: the strike at once, no charge
    bool struck = false;
    for (int i = 0; i < 90; ++i) {
        s.Frames(1);
        // IsAttacking is true only for part of the 90 frames, so it is latched here. Afterwards
        // the latch proves the strike happened and the live flag proves it ended.
        struck = struck || enemy->IsAttacking;
    }
    EXPECT_TRUE(struck);
    EXPECT_FALSE(enemy->IsAttacking) << "the strike ended with its clip";
    EXPECT_EQ(s.hero->hp, hp - enemy->attackDamage);
}

// A walkable area but no navigation mesh anywhere: the wanderer draws, finds nothing and stands.
TEST(AdvancedEnemy, AWanderPointWithNoMeshNearIsNeverWalkedTo) {
    BossScene s;
    s.Make<WalkableArea>("Walkable Area")->size = {10, 10};
    engine::GameObject* o = engine::Instantiate(s.library.LoadTemplate("templates/level/Dual Sword Enemy.json"),
                                                Vector3{0, 0, 6}, engine::Quaternion::identity);
    DualSwordEnemy* wanderer = o->GetComponent<DualSwordEnemy>();
    ASSERT_NE(wanderer, nullptr);
    s.Frames(1);
    wanderer->Alert();
    wanderer->WeaponSwitch();  // drawn at once
    // Taken after the switch to wandering, so only movement during the following second counts.
    Vector3 start = wanderer->GetTransform().Position();
    s.Seconds(1.0f);
    EXPECT_TRUE(wanderer->IsWandering());
    EXPECT_FALSE(wanderer->HasWaypoint()) << "no mesh point within 2 m of any draw";
    EXPECT_LT((wanderer->GetTransform().Position() - start).Magnitude(), 0.05f) << "it stands meanwhile";
}

}  // namespace
