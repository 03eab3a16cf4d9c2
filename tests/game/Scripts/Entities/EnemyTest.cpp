// The enemy base on the real enemy template: one death per enemy however many blows, the money drop's
// range, the throw toward a paired object, the ragdoll template by level type, and the hero's alert
// sphere waking enemies once the run has started.

#include "HeroTestSupport.h"

#include "engine/core/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Entities/AlertCollider.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Objects/DroppedItem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::Vector3;

// A ready-made level for the enemy tests: building one gives a game manager, a camera and a hero
// who has already landed, so a test only has to add enemies and step frames. The counting helpers
// search the whole current world, so they also see what earlier enemies in the same scene left
// behind.
class EnemyScene : public test::HeroWorld {
  public:
    explicit EnemyScene(LevelType type = LevelType::Execute) {
        game = MakeGameManager();
        camera = MakeCamera();
        // Far behind the enemies, so no touch of the hero's kills anyone.
        hero = MakeHero(type, false, {0, 0, -30});
        Land(*hero);
    }

    // Any component derived from Enemy on the template's root comes back as an Enemy, which is how
    // the grenade thrower is fetched too. No frame is stepped here, so a caller can still change
    // fields before its first Frames call.
    Enemy* FromTemplate(const char* file, const Vector3& at) {
        engine::GameObject* o = engine::Instantiate(library.LoadTemplate(file), at, engine::Quaternion::identity);
        return o->GetComponent<Enemy>();
    }
    Enemy* MakeEnemy(const Vector3& at = {0, 0, 0}) { return FromTemplate("templates/level/Enemy.json", at); }

    // Counts dropped items in the scene, not those of one enemy. To measure a single death, take
    // the count before and after it and subtract.
    int Money() const { return static_cast<int>(engine::World::Current().FindObjectsOfType<DroppedItem>().size()); }
    std::vector<EnemyRagdoll*> Ragdolls() const { return engine::World::Current().FindObjectsOfType<EnemyRagdoll>(); }

    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    Player* hero = nullptr;
};

// The launch the ragdoll's bone got, in units of the ragdoll's full-strength launch.
Vector3 Launch(EnemyRagdoll& ragdoll, float multiplier) {
    engine::Rigidbody* point = ragdoll.ForcePointBody();
    // An EXPECT with an early return, because ASSERT macros can only be used in functions that
    // return void. A missing body is reported and the zero vector then lets the caller's
    // comparisons go on.
    EXPECT_NE(point, nullptr);
    if (!point) return {};
    // Dividing by the launch force for the same multiplier takes the ragdoll's tuning out of the
    // result. A blow of {0.6, 0.8, 0} that loses its height therefore reads as x = 0.6, whatever
    // minForce and maxForce hold.
    return point->Velocity() / EnemyRagdoll::LaunchForce(ragdoll.minForce, ragdoll.maxForce, multiplier);
}

TEST(Enemy, TwoBlowsInOneFrameGiveOneDeath) {
    EnemyScene s;
    Enemy* enemy = s.MakeEnemy();
    s.Frames(1);
    enemy->Ragdoll({0, 0, 1}, 1.0f);
    // No frame is stepped between the two calls, so the enemy object still exists when the second
    // blow lands. The blow comes from another direction and must add neither a ragdoll nor a kill.
    enemy->Ragdoll({1, 0, 0}, 1.0f);
    EXPECT_EQ(s.Ragdolls().size(), 1u);
    int money = s.Money();
    // The bounds are read from the enemy itself, so the check follows the template's tuning. This
    // has to happen before the next frame, after which the enemy is gone.
    EXPECT_GE(money, enemy->minMoneyOnDeath);
    EXPECT_LE(money, enemy->maxMoneyOnDeath);
    EXPECT_EQ(s.game->EnemiesKilled(), 1);
    // The reference is taken while the enemy still exists. It turns false once the object is
    // destroyed, which the raw pointer cannot show.
    engine::Ref<Enemy> gone = enemy;
    s.Frames(1);
    EXPECT_FALSE(gone) << "the enemy is removed at the frame's end";
    EXPECT_EQ(s.Money(), money) << "the second blow drops nothing more";
}

TEST(Enemy, TheMoneyDropIsDrawnFromTheWholeRange) {
    struct Case {
        int min, max;
        std::set<int> counts;
    };
    // A fixed seed makes the draws repeat from run to run, so the demand below that every amount
    // of the range turns up has the same outcome each time.
    engine::Random::InitState(7);
    for (const Case& c : {Case{0, 0, {0}}, Case{2, 4, {2, 3, 4}}, Case{3, 3, {3}}}) {
        SCOPED_TRACE(c.min);
        EnemyScene s;
        std::set<int> seen;
        // Forty deaths per range: for 2 to 4 the set must end up as exactly {2, 3, 4}. A missing 4
        // would show an upper bound left out, and a 5 would show a draw past the end.
        for (int i = 0; i < 40; ++i) {
            Enemy* enemy = s.MakeEnemy({static_cast<float>(i % 5), 0, 0});
            // The range is set before the enemy's first frame and replaces the template's own, so
            // each case controls both ends.
            enemy->minMoneyOnDeath = c.min;
            enemy->maxMoneyOnDeath = c.max;
            s.Frames(1);
            // Coins of earlier deaths may still lie in the scene, so only the difference counts.
            // With 6 lying there and 9 after the blow, this death dropped 3.
            int before = s.Money();
            enemy->Ragdoll({0, 0, 1}, 1.0f);
            seen.insert(s.Money() - before);
        }
        EXPECT_EQ(seen, c.counts);
    }
}

TEST(Enemy, APairedObjectAimsTheThrowAndTheBlowLosesItsHeight) {
    struct Case {
        const char* what;
        bool paired;
        // The enemy stands at the origin, so this position is also the offset from enemy to paired
        // object.
        Vector3 pairedAt;
        Vector3 blow;
        Vector3 launch;  // horizontal part, in full-strength units
    };
    // The direction to the paired object is normalised with its height and flattened afterwards.
    // For {0, 30, 3} the length is sqrt(900 + 9), about 30.15, so only 3 / 30.15, about 0.1, is
    // left along z. Normalising after flattening would give a full push of 1 instead. In the
    // second row the blow along -z leaves no trace: the paired object alone sets the direction.
    const Case cases[] = {
        {"no paired object: the blow, height dropped, not renormalised", false, {}, {0.6f, 0.8f, 0}, {0.6f, 0, 0}},
        {"paired object to the right, blow from behind", true, {10, 0, 0}, {0, 0, -1}, {1, 0, 0}},
        {"paired object high above: a short push", true, {0, 30, 3}, {1, 0, 0}, {0, 0, 3 / std::sqrt(909.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyScene s;
        Enemy* enemy = s.MakeEnemy();
        if (c.paired) enemy->PairedObject = &engine::GameObject::Create("Wall")->GetTransform();
        if (c.paired) enemy->PairedObject->SetPosition(c.pairedAt);
        s.Frames(1);
        enemy->Ragdoll(c.blow, 1.0f);
        std::vector<EnemyRagdoll*> ragdolls = s.Ragdolls();
        // Stops the test here, since the next line reads the first ragdoll and an empty list has
        // none.
        ASSERT_EQ(ragdolls.size(), 1u);
        Vector3 launch = Launch(*ragdolls[0], 1.0f);
        // Only x and z are compared; the upward part of the launch is left open.
        EXPECT_NEAR(launch.x, c.launch.x, 1e-3f);
        EXPECT_NEAR(launch.z, c.launch.z, 1e-3f);
    }
}

TEST(Enemy, RampageDefendAndRescueLevelsUseTheSecondRagdoll) {
    for (LevelType type : {LevelType::Execute, LevelType::Combo, LevelType::Boss, LevelType::Rampage,
                           LevelType::Defend, LevelType::Color, LevelType::Rescue, LevelType::Runner}) {
        SCOPED_TRACE(ToString(type));
        EnemyScene s(type == LevelType::Runner ? LevelType::Execute : type);
        // Must be set before the blow, because the ragdoll is chosen at the moment of death. For
        // Runner the scene was built as Execute and takes its real type only here.
        s.hero->LevelType = type;  // a runner hero never lands, and only the type matters here
        Enemy* enemy = s.MakeEnemy();
        s.Frames(1);
        enemy->Ragdoll({0, 0, 1}, 1.0f);
        std::vector<EnemyRagdoll*> ragdolls = s.Ragdolls();
        ASSERT_EQ(ragdolls.size(), 1u);
        bool second = type == LevelType::Rampage || type == LevelType::Defend || type == LevelType::Rescue;
        // Instantiate adds "(Clone)" to the template's name, so the name tells which template was
        // used. Color, for example, is not among the three types above and must give "Masked
        // Ragdoll(Clone)".
        EXPECT_EQ(ragdolls[0]->GetGameObject().Name(),
                  second ? "Masked Rampage Ragdoll(Clone)" : "Masked Ragdoll(Clone)");
    }
}

TEST(Enemy, StartUpShowsTheMinigameMarkerWhichTheMinigameHides) {
    for (bool minigame : {false, true}) {
        SCOPED_TRACE(minigame);
        EnemyScene s;
        Enemy* enemy = s.MakeEnemy();
        engine::GameObject* fx = engine::GameObject::Create("Marker", &enemy->GetTransform());
        // The marker starts hidden, so finding it active after the first frame proves that
        // start-up showed it.
        fx->SetActive(false);
        enemy->MinigameFX = fx;
        enemy->TriggerMinigame = minigame;
        s.Frames(1);
        EXPECT_EQ(fx->ActiveSelf(), minigame);
        // Called in both cases, so starting the minigame must also work for an enemy whose marker
        // was not shown: it stays hidden and the minigame still counts as in progress.
        enemy->MinigameStarted();
        EXPECT_FALSE(fx->ActiveSelf());
        EXPECT_TRUE(enemy->MinigameInProgress());
    }
}

// An enemy of type T standing at `at`, its collider on its own object (or on a child).
template <typename T>
T* Standing(EnemyScene& s, const char* name, const Vector3& at, bool colliderOnChild = false) {
    T* enemy = s.Make<T>(name, at);
    // The enemy component stays on the root either way; only the collider moves. That lets the
    // alert test tell a collider on the enemy's own object from one on a child.
    engine::GameObject* holder = colliderOnChild ? s.Child("Body", &enemy->GetGameObject()) : &enemy->GetGameObject();
    holder->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    engine::GameObject* icon = s.Child("Alert Icon", &enemy->GetGameObject(), false);
    enemy->alertIcon = icon;
    return enemy;
}

TEST(AlertCollider, OnceTheRunStartsItWakesEveryEnemyInsideButGunGuards) {
    EnemyScene s;
    Vector3 hero = s.hero->GetTransform().Position();
    // The plain enemy and the guard stand about 2.83 from the hero (the root of 4 + 4) and the one
    // with the child collider at 3, so distance hardly separates them. Only the fourth, at 20, is
    // meant to be out of reach.
    Enemy* plain = Standing<Enemy>(s, "Plain", hero + Vector3{2, 0, 2});
    GunEnemy* guard = Standing<GunEnemy>(s, "Guard", hero + Vector3{-2, 0, 2});
    Enemy* onChild = Standing<Enemy>(s, "Collider On A Child", hero + Vector3{0, 0, 3}, true);
    Enemy* far = Standing<Enemy>(s, "Far", hero + Vector3{0, 0, 20});
    AlertCollider* sphere = s.hero->GetComponentInChildren<AlertCollider>(true);
    ASSERT_NE(sphere, nullptr) << "the hero template carries the alert sphere";

    // Switched on by the scene but not yet armed by the run: nobody wakes.
    sphere->GetComponent<engine::SphereCollider>()->SetEnabled(true);
    // Uses the hero's own alert radius, so that nobody waking during the next frames cannot be put
    // down to a sphere that is too small.
    sphere->GetComponent<engine::SphereCollider>()->SetRadius(s.hero->alertRadius);
    s.Frames(5);
    // The list type is spelled out because the guard is a GunEnemy pointer, and a braced list of
    // mixed pointer types has no type of its own to deduce.
    for (Enemy* e : std::initializer_list<Enemy*>{plain, guard, onChild, far}) EXPECT_FALSE(e->IsAlerted()) << e->GetGameObject().Name();

    s.hero->EnableAlertTrigger();
    s.Frames(3);
    EXPECT_TRUE(plain->IsAlerted());
    EXPECT_TRUE(plain->alertIcon->ActiveSelf());
    EXPECT_FALSE(guard->IsAlerted()) << "a gun guard wakes only on sight";
    EXPECT_FALSE(guard->alertIcon->ActiveSelf());
    EXPECT_FALSE(onChild->IsAlerted()) << "only the collider's own object is looked at";
    EXPECT_FALSE(far->IsAlerted());

    // The icon is shown once: hidden again by something else, it stays hidden while the enemy stays inside.
    plain->alertIcon->SetActive(false);
    // The enemy has not moved and is still inside the sphere, so these frames give a repeated
    // contact the chance to show the icon again.
    s.Frames(3);
    EXPECT_FALSE(plain->alertIcon->ActiveSelf());
}

TEST(AlertCollider, GrenadeThrowersStartAwakeWithoutTheirIcon) {
    EnemyScene s;
    Enemy* thrower = s.FromTemplate("templates/level/Grenade Enemy.json", {0, 0, 0});
    // An ordinary enemy beside the thrower serves as the control: it is still asleep at the end,
    // so the waking belongs to the thrower and not to the hero, who stands far back at z = -30.
    Enemy* plain = s.MakeEnemy({3, 0, 0});
    s.Frames(1);
    EXPECT_TRUE(thrower->IsAlerted());
    EXPECT_FALSE(thrower->alertIcon->ActiveSelf());
    thrower->Alert();
    EXPECT_FALSE(thrower->alertIcon->ActiveSelf()) << "already awake: alerting shows nothing";
    EXPECT_FALSE(plain->IsAlerted());
}

}  // namespace
