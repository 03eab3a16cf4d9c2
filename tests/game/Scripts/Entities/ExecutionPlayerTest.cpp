// Finishers on the real hero and finisher templates, with the level flow, the camera rig and the
// execution unlocks: the frame timing, one finisher at a time, the victim's turn, the speed upgrade, the
// pistol template, the ground probe, Runner levels, boss finishers and the cases where the victim or the
// hero's place do not go as planned.

#include "HeroTestSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vector3;

constexpr float kFrame = test::FlowWorld::kFrame;

// A direction computed from two equal positions has no length, and normalising it can give NaN,
// which then spreads into rotations and positions. This catches it.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A full level for one finisher: level flow, camera, unlocks and hero, made in that order.
// Everything is ready when the constructor returns, so a test only has to add a victim and call
// HandleExecution.
class FinisherScene : public test::HeroWorld {
  public:
    explicit FinisherScene(LevelType type = LevelType::Execute, float speed = 1.0f) {
        game = MakeGameManager();
        camera = MakeCamera();
        engine::GameObject* u = engine::GameObject::Create("Execution Unlocks");
        // Kept inactive until its data is assigned, so the manager wakes with the unlock order
        // already in place.
        u->SetActive(false);
        unlocks = u->AddComponent<ExecutionUnlockManager>();
        unlocks->unlockData = library.Load<ExecutionUnlockOrder>("records/Execution Unlock Order.json");
        u->SetActive(true);
        hero = MakeHero(type);
        hero->UpgradeSpeed(speed);
        if (type != LevelType::Runner) Land(*hero);  // a runner stays kinematic until it runs
    }

    // An enemy at `at` whose forward is turned `yaw` degrees away from the direction to the hero.
    Enemy* MakeEnemy(const Vector3& at, float yaw = 0.0f, EnemySkin skin = EnemySkin::BUSINESSMAN) {
        Enemy* enemy = Make<Enemy>("Enemy", at);
        enemy->Skin = skin;
        // The height difference is dropped so the enemy stands upright whatever the two heights
        // are. If both stand on the same spot no direction is left, and the rotation is not
        // touched; the test with hero and victim in one place relies on that.
        Vector3 toHero = hero->GetTransform().Position() - at;
        toHero.y = 0;
        if (toHero.SqrMagnitude() > 0)
            enemy->GetTransform().SetRotation(engine::Quaternion::AngleAxis(yaw, Vector3::up) *
                                              engine::Quaternion::LookRotation(toHero));
        return enemy;
    }

    // Null until the finisher's template has been made. The template stays in the scene after the
    // kill, so tests may still read it then.
    ExecutionPrefab* Staged() const { return engine::World::Current().FindObjectOfType<ExecutionPrefab>(true); }
    ExecutionPlayer* Executioner() const {
        return engine::World::Current().FindObjectOfType<ExecutionPlayer>(true);
    }

    // Steps until the kill is counted; the frame count from the call, or -1.
    int RunToKill(int killsBefore = 0, int limit = 600) {
        // 600 frames are ten seconds at 60 Hz. Tests assert a result above 0, so a finisher that
        // hangs fails there instead of looping for ever.
        for (int f = 1; f <= limit; ++f) {
            Frames(1);
            if (game->EnemiesKilled() > killsBefore) return f;
        }
        return -1;
    }

    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    ExecutionUnlockManager* unlocks = nullptr;
    Player* hero = nullptr;
};

// Follows one finisher frame by frame and notes when each stage happens: the template appears, the
// victim goes, the hero is free again, the kill is counted. Both the clip and its speed-up must
// come out in those numbers.
TEST(Finisher, TheKillCountsTwoFramesAfterTheClipAndDelayWithTheHeroHiddenUntilThen) {
    for (float speed : {1.0f, 1.5f}) {
        SCOPED_TRACE(speed);
        FinisherScene s(LevelType::Execute, speed);
        Vector3 heroStart = s.hero->GetTransform().Position();
        // The Ref empties once the enemy is destroyed, which is how the loop learns the frame in
        // which the victim went.
        engine::Ref<Enemy> enemy = s.MakeEnemy(heroStart + Vector3{0, 0, 1.5f});
        s.hero->HandleExecution(enemy.Get());
        EXPECT_TRUE(s.hero->IsExecuting);

        // A value of -1 means the stage has not come yet, so each is written once, on the first
        // frame that shows it.
        int createdAt = -1, goneAt = -1, freeAt = -1, killedAt = -1;
        float wait = 0.0f;
        engine::Ref<ExecutionPlayer> executioner;
        Vector3 doubleEnd;
        for (int f = 1; f <= 600 && killedAt < 0; ++f) {
            s.Frames(1);
            if (createdAt < 0 && s.Staged()) {
                createdAt = f;
                executioner = s.Executioner();
                ASSERT_TRUE(executioner);
                engine::Animator* heroAnim = executioner->GetComponent<engine::Animator>();
                engine::Animator* victimAnim = s.Staged()->GetComponentInChildren<ExecutionEnemy>(true)
                                                   ->GetComponent<engine::Animator>();
                EXPECT_FLOAT_EQ(heroAnim->speed, speed);
                EXPECT_FLOAT_EQ(victimAnim->speed, speed);
                // The upgrade shortens only the clip, not the delay. A clip of 3 s at speed 1.5
                // would play for 2 s, with the full Delay added after it.
                wait = heroAnim->GetCurrentClip(0)->length / speed + executioner->Delay;
                EXPECT_GT(executioner->Delay, 0.0f) << "the template root hands over its delay";
            }
            // Overwritten on each frame while the hero double lives, so the last place it stood is
            // still known after it has been removed.
            if (ExecutionPlayer* e = executioner.Get()) doubleEnd = e->GetTransform().Position();
            if (goneAt < 0 && !enemy) goneAt = f;
            if (freeAt < 0 && !s.hero->IsExecuting) freeAt = f;
            if (s.game->EnemiesKilled() == 1) killedAt = f;
            // From the frame the template appears until the one before the kill, the hero has to
            // stay on the other layer. A single frame back on the player layer would show the hero
            // and its double together.
            if (createdAt >= 0 && killedAt < 0) {
                EXPECT_EQ(s.hero->GetGameObject().Layer(), Vantora::GameLayers::kUICamera) << "frame " << f;
            }
        }
        ASSERT_GT(createdAt, 0);
        ASSERT_GT(killedAt, 0);
        EXPECT_EQ(createdAt, 1);
        // The double's wait starts the frame after the template appears.
        EXPECT_NEAR((goneAt - (createdAt + 1)) * kFrame, wait, kFrame);
        EXPECT_EQ(freeAt, goneAt + 1);
        EXPECT_EQ(killedAt, goneAt + 2);
        EXPECT_EQ(s.hero->GetGameObject().Layer(), Vantora::GameLayers::kPlayer);
        EXPECT_FALSE(executioner) << "the hero double is removed with the kill";
        // Heights are set to 0 on both sides, so only the place on the ground is compared: the
        // hero must go on where its double stopped.
        test::ExpectNear(Vector3{s.hero->GetTransform().Position().x, 0, s.hero->GetTransform().Position().z},
                         Vector3{doubleEnd.x, 0, doubleEnd.z}, 0.05f);
    }
}

TEST(Finisher, ASecondContactDuringAFinisherStartsNothing) {
    FinisherScene s;
    Vector3 at = s.hero->GetTransform().Position();
    Enemy* first = s.MakeEnemy(at + Vector3{0, 0, 1.5f});
    // Held by a Ref because the test has to tell whether this enemy survived at all before it
    // reads anything from it.
    engine::Ref<Enemy> second = s.MakeEnemy(at + Vector3{1.5f, 0, 0});
    s.hero->HandleExecution(first);
    s.Frames(5);
    s.hero->HandleExecution(second.Get());
    ASSERT_GT(s.RunToKill(), 0);
    // Gives a second finisher, had it been queued behind the first, time to show up before the
    // templates are counted.
    s.Frames(30);
    EXPECT_EQ(engine::World::Current().FindObjectsOfType<ExecutionPrefab>(true).size(), 1u);
    ASSERT_TRUE(second);
    // A victim's component is switched off as soon as its finisher begins, so one that is still
    // enabled was not taken.
    EXPECT_TRUE(second->Enabled());
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());
    EXPECT_EQ(s.game->EnemiesKilled(), 1);
}

// At 15 degrees the victim is inside the tolerance and the template appears on the first frame. At
// 90 and at 170 degrees the turn takes equally long, since the rate sets the time and not the
// angle per second.
TEST(Finisher, AVictimTurnsToTheHeroUnlessItAlreadyFacesItWithinTwentyDegrees) {
    struct Case {
        const char* name;
        float yaw;  // away from the hero
        int turnFramesMin, turnFramesMax;
    };
    // The enemies' rate 20 turns in 1/20 s: three frames at 60 Hz (a fourth when the sum falls short of 1).
    for (const Case& c : {Case{"within tolerance", 15, 0, 0}, Case{"beside", 90, 3, 4}, Case{"behind", 170, 3, 4}}) {
        SCOPED_TRACE(c.name);
        FinisherScene s;
        Vector3 at = s.hero->GetTransform().Position() + Vector3{0, 0, 1.5f};
        Enemy* enemy = s.MakeEnemy(at, c.yaw);
        // Needed for the case without a turn, where the victim must keep its 15 degrees and not be
        // straightened on the quiet.
        Vector3 before = enemy->GetTransform().Forward();
        s.hero->HandleExecution(enemy);
        int frames = 0;
        while (!s.Staged() && frames < 60) {
            s.Frames(1);
            ++frames;
        }
        ASSERT_TRUE(s.Staged());
        int turned = frames - 1;  // the first frame precedes the turn
        EXPECT_GE(turned, c.turnFramesMin);
        EXPECT_LE(turned, c.turnFramesMax);
        Vector3 toHero = s.hero->GetTransform().Position() - at;
        toHero.y = 0;
        if (c.turnFramesMax == 0)
            test::ExpectNear(enemy->GetTransform().Forward(), before);
        else
            EXPECT_LT(Vector3::Angle(enemy->GetTransform().Forward(), toHero), 1.0f);
        EXPECT_FALSE(enemy->Enabled()) << "the enemy's own behaviour stops before it turns";
    }
}

// The look of the victim picks no other template when the hero has pistols: all five end in the
// same one.
TEST(Finisher, APistolHeroPlaysThePistolTemplateForEveryLookAndItsShotsKickTheCamera) {
    for (EnemySkin skin : {EnemySkin::BUSINESSMAN, EnemySkin::MASKED_CRIMINAL, EnemySkin::CLOWN_CRIMINAL,
                           EnemySkin::BANDANA_CRIMINAL, EnemySkin::BEARDED_CRIMINAL}) {
        SCOPED_TRACE(static_cast<int>(skin));
        FinisherScene s;
        s.hero->ChangeToPistols();
        Enemy* enemy = s.MakeEnemy(s.hero->GetTransform().Position() + Vector3{0, 0, 1.5f}, 0, skin);
        s.hero->HandleExecution(enemy);
        // The recoil decays on each frame, so the highest value is kept; a reading taken after the
        // kill could have missed the kick.
        float maxRecoil = 0;
        int f = 0;
        for (; f < 600 && s.game->EnemiesKilled() == 0; ++f) {
            s.Frames(1);
            maxRecoil = std::max(maxRecoil, s.camera->RecoilAngle());
        }
        ASSERT_TRUE(s.Staged());
        EXPECT_EQ(s.Staged()->GetGameObject().Name(), "Pistol(Clone)");
        EXPECT_EQ(s.game->EnemiesKilled(), 1);
        // The shot kicks in the animation step; the same frame's late step has decayed it once.
        EXPECT_NEAR(maxRecoil, ExecutionPlayer::kPistolRecoil - CameraController::kRecoilDecay * kFrame, 1e-3f);
    }
}

TEST(Finisher, TheSwordTemplateFollowsTheUnlocksAndTheLookOfTheVictim) {
    struct Case {
        EnemySkin skin;
        const char* expected;  // level 1 plays execution 0
    };
    // The same unlocked execution is played in all three cases, so only the look of the victim
    // changes the template.
    for (const Case& c : {Case{EnemySkin::BUSINESSMAN, "Slash Businessman(Clone)"},
                          Case{EnemySkin::CLOWN_CRIMINAL, "Slash Clown(Clone)"},
                          Case{EnemySkin::BEARDED_CRIMINAL, "Slash Bearded(Clone)"}}) {
        SCOPED_TRACE(c.expected);
        FinisherScene s;
        Enemy* enemy = s.MakeEnemy(s.hero->GetTransform().Position() + Vector3{0, 0, 1.5f}, 0, c.skin);
        s.hero->HandleExecution(enemy);
        s.Frames(3);
        ASSERT_TRUE(s.Staged());
        EXPECT_EQ(s.Staged()->GetGameObject().Name(), c.expected);
        EXPECT_FALSE(enemy->GetGameObject().ActiveSelf()) << "the enemy is hidden once its double plays";
        EXPECT_TRUE(s.camera->ExecutingBoss) << "the camera frames the doubles";
    }
}

// Height comes from the ground probe, while z is the victim's own position and not the hero's.
TEST(Finisher, TheTemplateStandsOnTheProbedGroundOrAtHeightZeroWhenTheProbeMisses) {
    struct Case {
        const char* name;
        engine::LayerMask mask;
        float expected;
    };
    // Both cases have the same platform under the fighters. The second mask holds a layer the
    // platform is not on, so the probe finds nothing and the height falls back to 0.
    for (const Case& c : {Case{"a platform", engine::LayerMask(1u << Vantora::GameLayers::kGround), 2.0f},
                          Case{"nothing hit", engine::LayerMask(1u << 30), 0.0f}}) {
        SCOPED_TRACE(c.name);
        FinisherScene s;
        engine::GameObject* platform = engine::GameObject::Create("Platform");
        platform->SetLayer(Vantora::GameLayers::kGround);
        // A box 2 high centred at y = 1 has its top at y = 2, and in z it reaches from 17 to 23,
        // so both the hero at 19 and the victim at 20.5 stand over it.
        platform->GetTransform().SetPosition({0, 1, 20});
        platform->AddComponent<engine::BoxCollider>()->SetSize({6, 2, 6});
        s.hero->GetTransform().SetPosition({0, 2.05f, 19});
        s.hero->lineCheckLM = c.mask;
        // Lets the hero settle from 2.05 onto the platform before the finisher begins.
        s.Frames(2);
        Enemy* enemy = s.MakeEnemy({0, 2, 20.5f});
        s.hero->HandleExecution(enemy);
        s.Frames(3);
        ASSERT_TRUE(s.Staged());
        EXPECT_NEAR(s.Staged()->GetTransform().Position().y, c.expected, 0.06f);
        EXPECT_NEAR(s.Staged()->GetTransform().Position().z, 20.5f, 1e-3f);
    }
}

TEST(Finisher, InRunnerLevelsTheFinisherEndsWithTheFinishLineShownAndTheHeroTurnedToIt) {
    FinisherScene s(LevelType::Runner);
    engine::GameObject* line = engine::GameObject::Create("Finish Line");
    line->GetTransform().SetPosition({6, 0, 30});
    FinishLine* finish = line->AddComponent<FinishLine>();
    Enemy* enemy = s.MakeEnemy(s.hero->GetTransform().Position() + Vector3{0, 0, 1.5f});
    s.hero->HandleExecution(enemy);
    // The line and the hero's turn are checked after the kill has been counted, when the finisher
    // is over.
    ASSERT_GT(s.RunToKill(), 0);
    EXPECT_TRUE(finish->IsShown());
    Vector3 toLine = line->GetTransform().Position() - s.hero->GetTransform().Position();
    // Only the heading matters, so the height difference is taken out before the angle is
    // measured.
    toLine.y = 0;
    EXPECT_LT(Vector3::Angle(s.hero->GetTransform().Forward(), toLine), 1.0f);
}

// However the plan breaks, the finisher has to run to its kill and give the hero back: free, on
// the player layer, with the double gone and no NaN in any position.
TEST(Finisher, GoesOnWhenTheVictimIsGoneTheColourIsWrongOrTheHeroStandsOnTheVictim) {
    enum class Twist { VictimDestroyed, WrongColourWithoutGun, SamePlace, NoTurnRate };
    struct Case {
        const char* name;
        Twist twist;
    };
    for (const Case& c : {Case{"victim destroyed mid-finisher", Twist::VictimDestroyed},
                          Case{"colour mismatch on a victim without a gun", Twist::WrongColourWithoutGun},
                          Case{"hero and victim at the same place", Twist::SamePlace},
                          Case{"victim without a turn rate", Twist::NoTurnRate}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        FinisherScene s(c.twist == Twist::WrongColourWithoutGun ? LevelType::Color : LevelType::Execute);
        Vector3 at = s.hero->GetTransform().Position();
        // For SamePlace the offset is left out, so hero and victim share one point and there is no
        // direction between them.
        if (c.twist != Twist::SamePlace) at += Vector3{0, 0, 1.5f};
        Enemy* enemy = s.MakeEnemy(at, c.twist == Twist::NoTurnRate ? 90.0f : 0.0f);
        // The victim stands 90 degrees off and so has to turn, but a rate of 0 would never
        // complete the turn. The finisher must go on regardless.
        if (c.twist == Twist::NoTurnRate) enemy->ExecutionRotationSpeed = 0;
        if (c.twist == Twist::WrongColourWithoutGun) {
            s.hero->SetColor({1, 0, 0, 1});
            enemy->SetColor({0, 0, 1, 1});
        }
        s.hero->HandleExecution(enemy);
        s.Frames(4);
        ASSERT_TRUE(s.Staged());
        EXPECT_TRUE(Finite(s.Staged()->GetTransform().Forward()));
        EXPECT_TRUE(Finite(enemy->GetTransform().Forward()));
        // Destroyed only after its own forward has been checked, since `enemy` must not be read
        // from here on.
        if (c.twist == Twist::VictimDestroyed) engine::Destroy(&enemy->GetGameObject());
        ASSERT_GT(s.RunToKill(), 0);
        s.Frames(1);
        EXPECT_FALSE(s.hero->IsExecuting);
        EXPECT_EQ(s.hero->GetGameObject().Layer(), Vantora::GameLayers::kPlayer);
        EXPECT_FALSE(s.Executioner());
        EXPECT_TRUE(Finite(s.hero->GetTransform().Position()));
    }
}

TEST(Finisher, InColorLevelsAWrongOrWhiteColourCostsAFrameAndThePathLineHides) {
    struct Case {
        const char* name;
        engine::Color hero, enemy;
        int stagedAt;  // frames after the contact
    };
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    // White matches nothing, not even white, so it costs the same extra frame as a wrong colour:
    // staged on frame 2 instead of frame 1.
    for (const Case& c : {Case{"same colour", red, red, 1}, Case{"another colour", red, blue, 2},
                          Case{"both white", white, white, 2}}) {
        SCOPED_TRACE(c.name);
        FinisherScene s(LevelType::Color);
        s.hero->SetColor(c.hero);
        Enemy* enemy = s.MakeEnemy(s.hero->GetTransform().Position() + Vector3{0, 0, 1.5f});
        enemy->SetColor(c.enemy);
        // Switched on first, so that finding it off at the end shows the finisher did it.
        s.hero->PathLine()->SetEnabled(true);
        s.hero->HandleExecution(enemy);
        int frames = 0;
        while (!s.Staged() && frames < 10) {
            s.Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.stagedAt);
        EXPECT_FALSE(s.hero->PathLine()->Enabled());
    }
}

// A bad rate is replaced by 20 and reported, and a good one is kept in silence.
TEST(Finisher, ABossTurnRateNotAboveZeroIsRefusedOnLoad) {
    struct Case {
        float given, kept;
        bool reported;
    };
    // NaN is listed by itself because every comparison with it is false: a test for "at or below
    // 0" would let it through, and only "not above 0" catches it.
    for (const Case& c : {Case{5, 5, false}, Case{0, 20, true}, Case{-3, 20, true}, Case{NAN, 20, true}}) {
        SCOPED_TRACE(c.given);
        test::FlowWorld w;
        engine::LogCapture log;
        engine::GameObject* o = engine::GameObject::Create("Boss");
        // The rate is checked when the boss wakes, so the object stays inactive until the value
        // under test is in place.
        o->SetActive(false);
        Boss* boss = o->AddComponent<Boss>();
        boss->ExecutionRotationSpeed = c.given;
        o->SetActive(true);
        EXPECT_FLOAT_EQ(boss->ExecutionRotationSpeed, c.kept);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "'ExecutionRotationSpeed' must be above 0"), c.reported);
    }
}

TEST(Finisher, ABossFinisherPlaysTheBossModelAndCountsABossKill) {
    for (bool pistols : {false, true}) {
        SCOPED_TRACE(pistols);
        FinisherScene s(LevelType::Boss);
        if (pistols) s.hero->ChangeToPistols();
        // The boss object is destroyed in the middle of the finisher, so it is held by a Ref that
        // can be asked afterwards.
        engine::Ref<Boss> boss = s.Make<Boss>("Boss", s.hero->GetTransform().Position() + Vector3{0, 0, 2});
        boss->Type = BossType::VIKING;  // a kind that plays on the horned "Boss Model"
        s.hero->ExecuteBoss(boss.Get());
        s.Frames(8);  // it turns about from facing away
        EXPECT_FALSE(boss) << "the boss object goes once its model plays";
        ExecutionEnemy* model = nullptr;
        for (ExecutionEnemy* e : engine::World::Current().FindObjectsOfType<ExecutionEnemy>(true))
            if (e->GetGameObject().Name() == "Boss Model(Clone)") model = e;
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetTransform().Parent(), nullptr) << "made at the top of the scene";
        // The finisher template brings a victim double of its own. One ExecutionEnemy in all means
        // the boss model took its place and does not play beside it.
        EXPECT_EQ(engine::World::Current().FindObjectsOfType<ExecutionEnemy>(true).size(), 1u)
            << "the victim double is replaced";
        // The model's blood sound belongs to the sword; with pistols it must be off.
        EXPECT_EQ(model->playBloodSFX, !pistols);
        ASSERT_GT(s.RunToKill(), 0);
        EXPECT_FALSE(s.hero->IsExecuting);
    }
}

}  // namespace

namespace {

// The shipped gun guard, 1.5 units in front of the hero and turned away from it.
GunEnemy* MakeGunGuard(FinisherScene& s) {
    // The hero stands behind it: the guard is placed 1.5 further along z and keeps the identity
    // rotation, which looks along +z.
    Vector3 at = s.hero->GetTransform().Position() + Vector3{0, 0, 1.5f};
    engine::GameObject* o = engine::Instantiate(s.library.LoadTemplate("templates/level/Gun Guard.json"), at,
                                                engine::Quaternion::identity);
    // Null when the template gives no object or carries no GunEnemy; the test asserts on it before
    // use.
    return o ? o->GetComponent<GunEnemy>() : nullptr;
}

TEST(Finisher, InColorLevelsAGunGuardOfTheWrongColourShootsOnceAndItsConeGoesOff) {
    struct Case {
        const char* name;
        engine::Color hero, guard;
        int shots;
    };
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (const Case& c : {Case{"another colour", red, blue, 1}, Case{"same colour", red, red, 0}}) {
        SCOPED_TRACE(c.name);
        FinisherScene s(LevelType::Color);
        GunEnemy* guard = MakeGunGuard(s);
        ASSERT_NE(guard, nullptr);
        guard->gunFireRate = 0.01f;  // it fires of its own only after the test is over
        // The guard gets a frame to start before its colour is set and its cone is asked for.
        s.Frames(1);
        s.hero->SetColor(c.hero);
        guard->SetColor(c.guard);
        // Taken just before the contact, so the drop in hp read below comes from the finisher
        // alone: 1 for the wrong colour and 0 for the same.
        int hp = s.hero->hp;
        // Fetched before the finisher starts, so the check at the end asks the cone itself and
        // does not go through the guard.
        VisionCone* cone = guard->Cone();
        ASSERT_NE(cone, nullptr);
        s.hero->HandleExecution(guard);
        for (int f = 0; f < 10 && !s.Staged(); ++f) s.Frames(1);
        ASSERT_TRUE(s.Staged()) << "the finisher goes on";
        EXPECT_EQ(hp - s.hero->hp, c.shots);
        EXPECT_FALSE(cone->GetGameObject().ActiveSelf()) << "the finisher switches the cone off";
    }
}

}  // namespace
