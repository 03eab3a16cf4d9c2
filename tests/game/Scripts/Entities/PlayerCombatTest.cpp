// The hero's fight on the real hero template: the decision for a touched enemy by level type and enemy
// flags, which touches start it, the slashes' alternation, combos on advanced enemies and bosses, and
// the strong attack with its minigame, its stumble and its slow motion.

#include "HeroTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/Scripts/Entities/AttackCollider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vector2;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// What Observe concludes the hero did with a touched enemy. The test table states its expected
// results in these values.
enum class Answer { None, Strong, Slice, Finisher, FullBody, Slash };

// Turns a value into words, so a failed comparison reads "finisher" and not a bare number. The
// text after the switch is reached only by a value outside the enum.
const char* Name(Answer a) {
    switch (a) {
        case Answer::None: return "nothing";
        case Answer::Strong: return "strong attack";
        case Answer::Slice: return "slice attack";
        case Answer::Finisher: return "finisher";
        case Answer::FullBody: return "full-body attack";
        case Answer::Slash: return "upper-body slash";
    }
    return "?";
}

// One hero with the level flow and a camera, built anew for each test or table row so that attack
// counts, busy flags and ragdolls of one case cannot reach the next.
class CombatScene : public test::HeroWorld {
  public:
    explicit CombatScene(LevelType type = LevelType::Execute) {
        game = MakeGameManager();
        camera = MakeCamera();
        hero = MakeHero(type);
        hero->UpgradeSpeed(1.0f);
        anim = hero->GetComponent<engine::Animator>();
        if (type != LevelType::Runner) Land(*hero);  // a runner starts kinematic
    }
    // The stick is a static value that outlives the scene. Left pushed, it would set the next
    // scene's hero running while it should stand.
    ~CombatScene() { Joystick::Value = Vector2::zero; }

    // The hero runs forward (the stick pushed up, or by itself in Runner levels).
    void Run(int frames = 2) {
        // The decision depends on whether the hero moves, so the state and the stick are set first
        // and the frames then let the hero react. The stick stays pushed afterwards, and the hero
        // keeps running while the test goes on.
        StateManager::SetState(State::Game);
        Joystick::Value = {0, 1};
        Frames(frames);
    }

    // Used where the test needs the template's own body to touch or the ragdoll it leaves behind.
    // Where flags and hit points are enough, the tests make a bare component instead.
    Enemy* EnemyFromTemplate(const Vector3& at) {
        return engine::Instantiate(library.LoadTemplate("templates/level/Enemy.json"), at, engine::Quaternion::identity)
            ->GetComponent<Enemy>();
    }
    // Measured along the world's +z and not along the hero's facing. The two agree as long as the
    // hero runs straight forward, which Run makes it do.
    Vector3 Ahead(float metres) const { return hero->GetTransform().Position() + Vector3{0, 0, metres}; }

    std::string BaseState() const { return anim->GetCurrentStateInfo(0).name; }
    std::string UpperState() const { return anim->GetCurrentStateInfo(1).name; }

    // Reads the answer from its traces, and the order matters. The base layer's clip names settle
    // the three whole-body attacks. A slash is told by the attack counter having grown past
    // `countBefore`. IsExecuting comes last because a slash sets it too, until its hit: asked
    // earlier, it would report a slash as a finisher.
    Answer Observe(int countBefore) const {
        std::string base = BaseState();
        if (base == "Strong Attack") return Answer::Strong;
        if (base == "Slice Attack") return Answer::Slice;
        if (base == "Attack") return Answer::FullBody;
        if (hero->AttackCounter() > countBefore) return Answer::Slash;
        if (hero->IsExecuting) return Answer::Finisher;
        return Answer::None;
    }

    // Steps until `done` or `limit` frames; the frames taken, or -1.
    template <typename F>
    int StepUntil(F done, int limit = 600) {
        // The frame is stepped before the condition is asked, so success gives at least 1 even if
        // the condition already held, and callers can test for "greater than 0". At 60 frames a
        // second the default limit is ten seconds.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    Player* hero = nullptr;
    engine::Animator* anim = nullptr;
};

// The attack collider's object stays active (so the body's own touch stays off) but reaches nothing.
void SilenceAttackCollider(Player& hero) {
    AttackCollider* reach = hero.GetComponentInChildren<AttackCollider>(true);
    // A fatal assertion leaves just this helper. The calling test is marked as failed but runs on
    // with the collider still working.
    ASSERT_NE(reach, nullptr);
    reach->GetComponent<engine::BoxCollider>()->SetEnabled(false);
}

TEST(PlayerCombat, TheDecisionFollowsTheLevelTypeAndTheEnemysFlags) {
    // The trace message prints the kind as a number: 0 plain, 1 paired with an object, 2 sliced on
    // its kill, 3 chasing.
    enum Kind { Plain, Paired, Slice, Chasing };
    struct Case {
        LevelType type;
        Kind kind;
        int enemies;  // in the level when it starts; 1 makes the decided one the last
        bool moving;
        Answer answer;
    };
    // Paired and slicing enemies get their own attack whatever the level type: Rampage with one
    // paired enemy gives the strong attack, where a plain last one gives the finisher. Otherwise
    // the type decides, and in Rampage and Defend so does the count: with two enemies a slash,
    // with one the finisher. Chasing enemies are slashed in Execute and Rescue but get the
    // finisher in a Boss level. The rows with a standing hero expect nothing at all.
    const Case cases[] = {
        {LevelType::Execute, Plain, 2, true, Answer::Finisher},
        {LevelType::Execute, Chasing, 2, true, Answer::Slash},
        {LevelType::Execute, Paired, 2, true, Answer::Strong},
        {LevelType::Execute, Slice, 2, true, Answer::Slice},
        {LevelType::Execute, Plain, 2, false, Answer::None},
        {LevelType::Rescue, Plain, 2, true, Answer::Finisher},
        {LevelType::Rescue, Chasing, 2, true, Answer::Slash},
        {LevelType::Runner, Plain, 2, true, Answer::Finisher},
        {LevelType::Boss, Plain, 2, true, Answer::Finisher},
        {LevelType::Boss, Chasing, 2, true, Answer::Finisher},
        {LevelType::Rampage, Plain, 2, true, Answer::Slash},
        {LevelType::Rampage, Plain, 1, true, Answer::Finisher},
        {LevelType::Defend, Chasing, 2, true, Answer::Slash},
        {LevelType::Defend, Chasing, 1, true, Answer::Finisher},
        {LevelType::Rampage, Paired, 1, true, Answer::Strong},
        {LevelType::Combo, Plain, 2, true, Answer::FullBody},
        {LevelType::Combo, Slice, 2, true, Answer::Slice},
        {LevelType::Combo, Slice, 2, false, Answer::None},
        {LevelType::Color, Plain, 2, true, Answer::Slash},
    };
    for (const Case& c : cases) {
        CombatScene s(c.type);
        SCOPED_TRACE(std::string(ToString(c.type)) + ", kind " + std::to_string(c.kind) + ", " +
                     std::to_string(c.enemies) + " enemies" + (c.moving ? "" : ", standing"));
        // Well ahead of the hero, so nothing but the call decides.
        Enemy* enemy = c.kind == Chasing ? s.Make<ChasingEnemy>("Enemy", s.Ahead(12)) : s.Make<Enemy>("Enemy", s.Ahead(12));
        // The flag under test is that a paired object is set; where the wall stands plays no part
        // in this table.
        if (c.kind == Paired) enemy->PairedObject = &s.Child("Wall", nullptr)->GetTransform();
        enemy->SliceOnKill = c.kind == Slice;
        // Counting starts at 1 because the decided enemy is already there: a row with 1 adds
        // nobody, a row with 2 adds one more at 20 metres.
        for (int i = 1; i < c.enemies; ++i) s.Make<Enemy>("Other", s.Ahead(20));
        // Comes after all the enemies are made, since a row's count is the number present when the
        // level starts.
        s.InitLevel(*s.game);
        if (c.moving) s.Run();
        // Guards the row's premise. Without it a hero that failed to start would turn a "moving"
        // row into a standing one and blur what the result means.
        ASSERT_EQ(s.hero->IsMoving(), c.moving);
        int before = s.hero->AttackCounter();
        s.hero->Execute(enemy);
        // Both sides are character pointers, compared by address. That works because equal answers
        // come from the same return statement in Name and so from the same literal; a text built
        // elsewhere would not compare equal.
        EXPECT_EQ(Name(s.Observe(before)), Name(c.answer));
    }
}

// Here nothing calls Execute: the hero runs into an enemy three metres ahead, and whether the
// enemy is gone afterwards tells if the touch started an attack.
TEST(PlayerCombat, TouchStartsAttacksOnlyOnEnemiesNotSwinging) {
    struct Case {
        const char* what;
        LevelType type;
        bool attacking;
        // False switches off the reach but keeps its object active, which also keeps the body's
        // own touch off. That row therefore shows that neither of them starts an attack.
        bool attackColliderWorks;
        bool dies;
    };
    const Case cases[] = {
        {"Combo: the body's touch", LevelType::Combo, false, true, true},
        {"Combo: a swinging enemy", LevelType::Combo, true, true, false},
        {"Rampage: the attack collider's reach", LevelType::Rampage, false, true, true},
        {"Rampage: a swinging enemy", LevelType::Rampage, true, true, false},
        {"Rampage: the body alone starts nothing", LevelType::Rampage, false, false, false},
        {"Runner: the kinematic hero's reach", LevelType::Runner, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CombatScene s(c.type);
        if (!c.attackColliderWorks) SilenceAttackCollider(*s.hero);
        // Held by a Ref because the enemy is destroyed on its death. The Ref then tests as empty,
        // where a plain pointer would dangle.
        engine::Ref<Enemy> enemy = s.EnemyFromTemplate(s.Ahead(3));
        enemy->IsAttacking = c.attacking;
        s.Run(1);
        // 150 frames are 2.5 seconds. At the template's 5 metres a second that covers about 12
        // metres, far more than the three to the enemy, so a result of -1 means the touch was
        // refused and not that the hero came too late.
        int frames = s.StepUntil([&] { return !enemy; }, 150);
        EXPECT_EQ(frames > 0, c.dies);
    }
}

TEST(PlayerCombat, HostagesAreCollectedByTheBodyAlsoWhereTheAttackColliderIsOn) {
    CombatScene s(LevelType::Rampage);
    Hostage* hostage = engine::Instantiate(s.library.LoadTemplate("templates/level/Hostage.json"), s.Ahead(3),
                                           engine::Quaternion::identity)
                           ->GetComponent<Hostage>();
    ASSERT_NE(hostage, nullptr);
    s.Run(1);
    // The attack collider is left working on purpose, so the hostage has to be picked up beside
    // it.
    EXPECT_GT(s.StepUntil([&] { return hostage->IsCollected(); }, 150), 0);
    EXPECT_EQ(s.hero->Followers().size(), 1u);
}

TEST(PlayerCombat, QuickSlashesAlternateSidesAndOnlyTheLastTurnsTheUpperBodyOff) {
    CombatScene s(LevelType::Rampage);
    SilenceAttackCollider(*s.hero);  // only the calls below attack
    // The two enemies stand three metres to either side of the hero's line, so each slash has its
    // own target.
    engine::Ref<Enemy> first = s.EnemyFromTemplate(s.Ahead(12) + Vector3{-3, 0, 0});
    engine::Ref<Enemy> second = s.EnemyFromTemplate(s.Ahead(12) + Vector3{3, 0, 0});
    s.Run();
    // This slash makes the count 1, and an odd count plays "Attack 2". The next makes it 2, and an
    // even count plays "Attack 1".
    s.hero->Attack(first.Get());
    EXPECT_EQ(s.UpperState(), "Attack 2") << "the first slash's count is odd";
    EXPECT_TRUE(s.hero->IsExecuting) << "until the hit";
    ASSERT_GT(s.StepUntil([&] { return !first; }), 0);
    EXPECT_FALSE(s.hero->IsExecuting);
    // Started right after the first hit, while the first slash's clip is still to end. That
    // overlap is what the layer check below is about.
    s.hero->Attack(second.Get());
    EXPECT_EQ(s.UpperState(), "Attack 1");
    s.Frames(2);
    EXPECT_EQ(s.anim->GetLayerWeight(1), 1.0f) << "the first slash's end leaves the second's layer on";
    ASSERT_GT(s.StepUntil([&] { return !second; }), 0);
    // With no third slash to follow, the second one's end has to bring the upper layer's weight
    // back to 0.
    EXPECT_GT(s.StepUntil([&] { return s.anim->GetLayerWeight(1) == 0.0f; }), 0);
}

TEST(PlayerCombat, SlashesThrowTheirEnemiesToAlternateSides) {
    CombatScene s(LevelType::Rampage);
    SilenceAttackCollider(*s.hero);
    s.Run();
    float sides[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        engine::Ref<Enemy> enemy = s.EnemyFromTemplate(s.Ahead(12));
        s.Frames(1);
        s.hero->Attack(enemy.Get());
        ASSERT_GT(s.StepUntil([&] { return !enemy; }), 0);
        // The ragdolls of earlier rounds are still in the world, so round i must find i + 1 of
        // them. The last in the list is taken as the newest.
        std::vector<EnemyRagdoll*> ragdolls = engine::World::Current().FindObjectsOfType<EnemyRagdoll>();
        ASSERT_EQ(ragdolls.size(), static_cast<size_t>(i + 1));
        EnemyRagdoll* newest = ragdolls.back();
        // Read in the frame the enemy goes, before gravity and contacts change the throw much.
        sides[i] = newest->ForcePointBody()->Velocity().x;
        s.Frames(40);
    }
    // The hero faces +z: an odd slash throws toward its left, an even one toward its right.
    Vector3 right = s.hero->GetTransform().Right();
    // Multiplying by the x of the hero's right turns a world direction into a side. With right at
    // (1, 0, 0), a throw to the left has a negative x and so a negative product.
    EXPECT_LT(sides[0] * right.x, 0.0f) << "the first (odd) slash throws to the hero's left";
    EXPECT_GT(sides[1] * right.x, 0.0f) << "the second (even) slash to its right";
}

TEST(PlayerCombat, AComboOnAnAdvancedEnemyTakesAHitPointPerHitAndDecidesOnItAtZero) {
    CombatScene s(LevelType::Combo);
    AdvancedEnemy* busy = s.Make<AdvancedEnemy>("Busy", s.Ahead(12));
    busy->IsBusy = true;
    engine::Ref<AdvancedEnemy> enemy = s.Make<AdvancedEnemy>("Advanced", s.Ahead(12));
    // Set before the enemy's first frame. With 2 points the combo's first hit leaves 1 and its
    // second leaves 0, which brings on the decision.
    enemy->maxHP = 2;
    enemy->UsesBossAnimations = true;
    s.Frames(1);
    // Run has not been called yet, so this is the refusal for a hero that stands.
    s.hero->EnemyHit(enemy.Get());
    EXPECT_FALSE(s.hero->IsBusy) << "a standing hero starts no combo";
    s.Run();
    s.hero->EnemyHit(busy);
    EXPECT_FALSE(s.hero->IsBusy) << "nor on a busy enemy";
    s.hero->EnemyHit(enemy.Get());
    EXPECT_TRUE(s.hero->IsBusy);
    EXPECT_FALSE(s.hero->IsMoving());
    EXPECT_TRUE(enemy->BeingAttacked());
    EXPECT_EQ(s.BaseState(), "Combo");
    // The second hit takes the last point; the decision runs for the standing hero: a full-body attack.
    EXPECT_GT(s.StepUntil([&] { return enemy->HP() == 0; }), 0);
    EXPECT_EQ(s.BaseState(), "Attack");
    EXPECT_GT(s.StepUntil([&] { return !enemy; }), 0);
    // Asked in the very frame the enemy is found gone, so the hero has to be free by then and not
    // some frames later.
    EXPECT_FALSE(s.hero->IsBusy);
}

TEST(PlayerCombat, AComboHitOnAGoneTargetIsSkippedAndTheComboStillEnds) {
    CombatScene s(LevelType::Combo);
    engine::Ref<AdvancedEnemy> enemy = s.Make<AdvancedEnemy>("Advanced", s.Ahead(12));
    // More points than the combo has hits, so the combo cannot end through a kill.
    enemy->maxHP = 10;
    s.Run();
    s.hero->EnemyHit(enemy.Get());
    ASSERT_TRUE(s.hero->IsBusy);
    // Destroyed before the first hit lands. The hits that follow find no target, yet the busy flag
    // and the combo's target must still be cleared, or the hero would stay locked.
    engine::Destroy(&enemy->GetGameObject());
    EXPECT_GT(s.StepUntil([&] { return !s.hero->IsBusy; }), 0);
    EXPECT_EQ(s.hero->ComboEnemy(), nullptr);
}

TEST(PlayerCombat, ABossTakesOneHitPointPerComboHit) {
    CombatScene s(LevelType::Boss);
    engine::Ref<Boss> boss = s.Make<Boss>("Boss", s.Ahead(12));
    s.InitLevel(*s.game);
    s.Run();
    boss->hp = 2;  // its start-up gave it five per waypoint
    s.hero->BossHit(boss.Get());
    EXPECT_TRUE(s.hero->IsBusy);
    EXPECT_TRUE(boss->BeingAttacked);
    // Two of the combo's three hits kill it; the third finds it gone.
    EXPECT_GT(s.StepUntil([&] { return !boss; }), 0);
    EXPECT_EQ(s.game->EnemiesKilled(), 1);
    EXPECT_GT(s.StepUntil([&] { return !s.hero->IsBusy; }), 0);
    EXPECT_EQ(s.game->EnemiesKilled(), 1);
}

TEST(PlayerCombat, AStumbleEndsAStrongOrFullBodyAttackWithoutAKill) {
    for (LevelType type : {LevelType::Execute, LevelType::Combo}) {
        SCOPED_TRACE(ToString(type));
        CombatScene s(type);
        SilenceAttackCollider(*s.hero);
        float speed = s.hero->movementSpeed;
        engine::Ref<Enemy> enemy = s.Make<Enemy>("Enemy", s.Ahead(12));
        // In Execute this makes the answer a slice attack; the Combo round keeps a plain enemy and
        // gets the full-body attack. Both go through the same stumble.
        enemy->SliceOnKill = type == LevelType::Execute;
        s.Run();
        s.hero->Execute(enemy.Get());
        ASSERT_NE(s.Observe(0), Answer::None);
        // An obstacle right against the hero, before the clip's hit.
        Obstacle* rock = s.Make<Obstacle>("Rock", s.hero->GetTransform().Position() + Vector3{0, 0.5f, 0.4f});
        // The box is half a metre deep and centred 0.4 metres ahead, so its near face is 0.15
        // metres from the hero's centre and the two touch at once.
        rock->GetGameObject().AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.5f});
        ASSERT_GT(s.StepUntil([&] { return s.hero->IsFalling(); }, 20), 0);
        EXPECT_GT(s.StepUntil([&] { return !s.hero->IsBusy && !s.hero->IsFalling(); }), 0);
        // Half a second more, so that a hit still pending from the interrupted clip would show
        // itself as a kill.
        s.Frames(30);
        EXPECT_TRUE(enemy) << "no kill";
        // Compared with the value read before the attack. It must be exactly that again, not
        // merely above zero.
        EXPECT_EQ(s.hero->movementSpeed, speed) << "the hero can run again";
    }
}

TEST(PlayerCombat, AMinigameStrongAttackStopsTimeUntilTheTapAndLaunchesWithTheChosenStrength) {
    CombatScene s(LevelType::Execute);
    SilenceAttackCollider(*s.hero);
    const float baseStep = engine::Time::fixedDeltaTime;
    engine::Ref<Enemy> enemy = s.EnemyFromTemplate(s.Ahead(12));
    Vector3 at = enemy->GetTransform().Position();
    engine::GameObject* wall = s.Child("Wall", nullptr);
    wall->GetTransform().SetPosition(at + Vector3{4, 3, 0});
    enemy->PairedObject = &wall->GetTransform();
    enemy->TriggerMinigame = true;
    s.Run();
    s.hero->Execute(enemy.Get());
    // Placed beyond the enemy on the side away from the wall (the unit direction's ground part), facing it.
    test::ExpectNear(s.hero->GetTransform().Position(), at + Vector3{-0.8f, 0, 0});
    EXPECT_NEAR(s.hero->GetTransform().Forward().x, 1.0f, 1e-3f);
    EXPECT_EQ(StateManager::currentState, State::Inventory);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(enemy->MinigameInProgress());

    s.Frames(60);
    ASSERT_TRUE(enemy) << "game time stands still until the tap";
    s.game->EndMinigame(0.25f);
    EXPECT_EQ(StateManager::currentState, State::Game);
    ASSERT_GT(s.StepUntil([&] { return !enemy; }), 0);
    std::vector<EnemyRagdoll*> ragdolls = engine::World::Current().FindObjectsOfType<EnemyRagdoll>();
    ASSERT_EQ(ragdolls.size(), 1u);
    EnemyRagdoll& ragdoll = *ragdolls[0];
    // The bar's fill, as a throw at a paired object takes it.
    float strength = EnemyRagdoll::LaunchForce(ragdoll.minForce, ragdoll.maxForce, Enemy::PairedThrowStrength(0.25f));
    EXPECT_NEAR(ragdoll.ForcePointBody()->Velocity().x, 0.8f * strength, 0.05f * strength) << "toward the wall";
    EXPECT_EQ(s.hero->RagdollForceMultiplier, 1.0f);
    EXPECT_EQ(engine::Time::timeScale, s.camera->timeScaleAfterMinigame);
    EXPECT_GT(s.StepUntil([&] { return engine::Time::timeScale == 1.0f; }), 0) << "the minigame framing ends it";
    EXPECT_EQ(engine::Time::fixedDeltaTime, baseStep);
}

TEST(PlayerCombat, SlowMotionAfterAStrongAttackWithoutAMinigameEndsAfterTheCameraDelay) {
    CombatScene s(LevelType::Execute);
    SilenceAttackCollider(*s.hero);
    const float baseStep = engine::Time::fixedDeltaTime;
    const float factor = s.camera->timeScaleAfterMinigame;
    engine::GameObject* wall = s.Child("Wall", nullptr);
    // Twice: the second slow motion starts again from the restored step, not from the slowed one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine::Ref<Enemy> enemy = s.EnemyFromTemplate(s.Ahead(12));
        // Moved along each round, because the hero has run on since the last one. The wall is then
        // again 8 metres beyond the enemy.
        wall->GetTransform().SetPosition(s.Ahead(20));
        enemy->PairedObject = &wall->GetTransform();
        s.Run();
        s.hero->Execute(enemy.Get());
        ASSERT_GT(s.StepUntil([&] { return !enemy; }), 0);
        EXPECT_EQ(engine::Time::timeScale, factor);
        // The physics step shrinks with the time scale, so the number of steps per real second
        // stays the same and slow motion does not look jerky.
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, baseStep * factor);
        int frames = s.StepUntil([&] { return engine::Time::timeScale == 1.0f; });
        ASSERT_GT(frames, 0) << "without a minigame the slow motion still ends";
        // Frames are counted and not game time, which runs slowly here. The tolerance of 0.05
        // seconds is three frames.
        EXPECT_NEAR(frames / 60.0f, s.camera->delayAfterMinigame, 0.05f) << "after the camera's delay in real time";
        EXPECT_EQ(engine::Time::fixedDeltaTime, baseStep);
        // The next round's Execute needs a free hero, so the attack is run out first.
        EXPECT_GT(s.StepUntil([&] { return !s.hero->IsBusy; }), 0);
    }
}

}  // namespace
