// The hero on the real template, on a floor, with a main camera: its saved hit points, the three control
// schemes, stumbling, jumping and landing, equipment, the damage flash, death and revive, followers.

#include "HeroTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/foundation/GameLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using engine::Vector2;
using engine::Vector3;
using test::ExpectNear;
using Vantora::State;
using Vantora::StateManager;

// Places the hero in a small world, drives it through input or direct calls, and checks its body,
// animator, camera and saved values. Options describe a scene, HeroScene builds it in a fixed
// order, and DrawScene adds a fixed view and finger gestures for the drawn path. Tests set shared
// static state such as the stick, the game state, the preferences and the time scale, then step
// frames so that the hero can react. The stick and any changed time scale are put back, since they
// outlive a scene. Cases that need a clean start build a new scene in each pass of their loop.
engine::Rigidbody& Body(Player& hero) { return *hero.GetComponent<engine::Rigidbody>(); }

// Several tests read this straight after a call with no frame between, so the hero's calls must
// switch the animation at once.
std::string StateOf(Player& hero) {
    return hero.GetComponent<engine::Animator>()->GetCurrentStateInfo().name;
}

// Drops the height so that gravity and the resting height do not affect horizontal comparisons.
// The argument is a copy, so the caller's vector keeps its y.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// A box of `layer` standing on the floor.
engine::GameObject* Box(const char* name, const Vector3& at, const Vector3& size, int layer = 0) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    // Raises the collider by half its height so that the given position is its base: a box 2 high
    // placed at y 0 covers 0 to 2.
    box->SetCenter({0, size.y * 0.5f, 0});
    box->SetSize(size);
    return o;
}

// One hero on the floor with the level flow and the camera; the speed upgrade's start (multiplier 1).
struct Options {
    LevelType type = LevelType::Execute;
    bool draw = false;
    Vector3 at{0, 0, -10};
    // When false the scene skips Land, for a hero that cannot fall yet or a test that counts its
    // own frames.
    bool land = true;
    std::function<void(test::HeroWorld&)> before;  // objects the hero finds at its creation
};

Options OfType(LevelType type) {
    Options o;
    o.type = type;
    o.land = type != LevelType::Runner;  // a runner starts kinematic and lands only once it runs
    return o;
}

// The order in the constructor matters: the managers and the objects from before must exist when
// the hero is created, and landing comes last because it needs the hero.
class HeroScene : public test::HeroWorld {
  public:
    explicit HeroScene(const Options& o = {}) {
        game = MakeGameManager();
        camera = MakeCamera();
        if (o.before) o.before(*this);
        hero = MakeHero(o.type, o.draw, o.at);
        // Gives the hero its neutral speed directly, since most scenes hold no UpgradeManager to
        // do it.
        hero->UpgradeSpeed(1.0f);
        if (o.land) Land(*hero);
    }

    GameManager* game = nullptr;
    CameraController* camera = nullptr;
    Player* hero = nullptr;
};

// Covers how the saved value, the upgrade level and the default combine. Level 3 at one point per
// level adds (3 - 1) * 1 = 2 to the base of 5, so the maximum is 7.
TEST(Player, HitPointsStartFromTheSavedValueWithTheHealthUpgrade) {
    struct Case {
        const char* name;
        int saved;    // -1: nothing saved
        int hpLevel;  // one more hit point per level above 1
        int maxHP, hp;
    };
    const Case cases[] = {
        {"nothing saved: full", -1, 1, 5, 5},
        {"a saved value", 2, 1, 5, 2},
        {"the upgrade raises the maximum and the default", -1, 3, 7, 7},
        {"the saved value wins over the raised default", 4, 3, 7, 4},
        {"a damaged saved value is refused", 0, 1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.land = false;
        // Runs before the hero is made, so the preferences and the upgrade manager are in place
        // when it looks for them.
        o.before = [&](test::HeroWorld& w) {
            // Skipping the write for -1 leaves the key unset, which is a different case from a
            // stored 0.
            if (c.saved >= 0) engine::Prefs::SetInt(Player::PREFS_PLAYER_HP, c.saved);
            engine::Prefs::SetInt(UpgradeManager::PREFS_HP_LEVEL, c.hpLevel);
            w.Make<UpgradeManager>("Upgrades")->hpIncreasePerLv = 1;
        };
        // Opened before the scene is built so that an error logged during the hero's creation is
        // caught too.
        engine::LogCapture log;
        HeroScene fresh(o);
        Player* hero = fresh.hero;
        // Overwrites the 1 set by the scene, so the 1 expected after the frame can come only from
        // the upgrades.
        hero->UpgradeSpeed(0.0f);
        fresh.Frames(1);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "saved \"PlayerHP\" is"), c.saved == 0);
        EXPECT_EQ(hero->maxHP, c.maxHP);
        EXPECT_EQ(hero->hp, c.hp);
        EXPECT_FLOAT_EQ(hero->SpeedMultiplier(), 1.0f) << "the upgrades hand over the speed at their start";
    }
}

TEST(Player, TheLevelEndSavesWhatIsLeftAndABossLevelFullHitPoints) {
    for (LevelType type : {LevelType::Execute, LevelType::Boss}) {
        SCOPED_TRACE(ToString(type));
        HeroScene fresh(OfType(type));
        Player* hero = fresh.hero;
        hero->TakeDamage({}, 3);
        hero->EndLevel({});
        // With 5 hit points and 3 lost, an Execute level saves 2 and a Boss level saves 5. The
        // value is fixed before UpdateHP, so a change of the maximum there does not shift what is
        // expected.
        int expected = type == LevelType::Boss ? hero->maxHP : hero->maxHP - 3;
        EXPECT_EQ(engine::Prefs::GetInt(Player::PREFS_PLAYER_HP, -1), expected);
        EXPECT_TRUE(Body(*hero).IsKinematic());
        EXPECT_TRUE(hero->IsFinished());
        hero->UpdateHP(2);
        EXPECT_EQ(engine::Prefs::GetInt(Player::PREFS_PLAYER_HP, -1), expected + 2) << "a health upgrade saves";
    }
}

TEST(Player, TheStickMovesTheHeroOnlyOnTheGroundInGameAndBeforeTheFinish) {
    struct Case {
        const char* name;
        State state;
        bool finished;
        Vector2 stick;
        float speedUpgrade;
        Vector3 velocity;  // horizontal part after one step
        bool moving;
    };
    const float v = 5.0f;  // the template's movementSpeed
    const Case cases[] = {
        {"full stick forward", State::Game, false, {0, 1}, 1, {0, 0, v}, true},
        {"half to the right", State::Game, false, {0.5f, 0}, 1, {v * 0.5f, 0, 0}, true},
        {"the speed upgrade", State::Game, false, {0, 1}, 1.2f, {0, 0, v * 1.2f}, true},
        // Outside Game the step still writes the stick's velocity, but the hero does not run.
        {"before the start", State::PreGame, false, {0, 1}, 1, {0, 0, v}, false},
        {"released", State::Game, false, {0, 0}, 1, {0, 0, 0}, false},
        // The level end holds the body kinematic.
        {"after the finish", State::Game, true, {0, 1}, 1, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroScene fresh;
        Player* hero = fresh.hero;
        hero->UpgradeSpeed(c.speedUpgrade);
        if (c.finished) hero->EndLevel({});
        // Set after EndLevel, so the finished case is also measured in Game and it is the finish
        // that stops the hero, not the state.
        StateManager::SetState(c.state);
        Joystick::Value = c.stick;
        fresh.Frames(3);
        // The floor's friction takes a little off between the step's write and the read.
        ExpectNear(Flat(Body(*hero).Velocity()), c.velocity, 0.15f);
        EXPECT_EQ(hero->IsMoving(), c.moving);
        EXPECT_EQ(StateOf(*hero), c.moving ? "Run" : "Idle");
        // Checked only while moving, because a zero velocity gives no direction to face.
        if (c.moving) ExpectNear(hero->GetTransform().Forward(), c.velocity.Normalized());
        // The value is static and would otherwise still be pushed while the next case builds and
        // lands its hero.
        Joystick::Value = Vector2::zero;
    }
}

TEST(Player, InTheAirTheStickWritesNothing) {
    HeroScene scene;
    Player* hero = scene.hero;
    CameraController* camera = scene.camera;
    StateManager::SetState(State::Game);
    // The jump has no sideways part, so any x velocity seen later would have come from the stick.
    hero->Jump({0, 6, 2});
    EXPECT_FALSE(hero->IsOnGround);
    EXPECT_EQ(StateOf(*hero), "Jump");
    ExpectNear(hero->GetTransform().Forward(), Vector3{0, 0, 1});
    Joystick::Value = {1, 0};
    scene.Frames(3);
    EXPECT_LT(Body(*hero).Velocity().x, 0.01f) << "the stick does not steer a jump";
    EXPECT_GT(Body(*hero).Velocity().z, 1.0f) << "the impulse carries it";
    // Released before the landing, because the camera mode checked below is the one for an idle
    // stick.
    Joystick::Value = Vector2::zero;
    for (int i = 0; i < 120 && !hero->IsOnGround; ++i) scene.Frames(1);
    EXPECT_TRUE(hero->IsOnGround) << "it lands";
    EXPECT_FALSE(camera->InMoveMode) << "landing with the stick idle is the draw view";
}

// ---- drawn path ----

// In a Defend level (a wave spawner is present) a new path may be drawn while one is walked.
Options Drawing(bool defend) {
    Options o;
    o.draw = true;
    // The spawner is made through before, so it is already there when the hero is created.
    if (defend) o.before = [](test::HeroWorld& w) { w.Make<EnemySpawner>("Wave Spawner"); };
    return o;
}

// A hero with drawn controls under a still camera over the floor, so screen points map to fixed ground
// points; in state Game.
class DrawScene : public HeroScene {
  public:
    // The base class has finished by now, so the hero is made and landed while the camera
    // controller still runs. The controller is then disabled before the pose is set, or it could
    // move the view again.
    explicit DrawScene(bool defend = false) : HeroScene(Drawing(defend)) {
        camera->SetEnabled(false);
        camera->GetTransform().SetPositionAndRotation({0, 14, -22}, engine::Quaternion::Euler(50, 0, 0));
        StateManager::SetState(State::Game);
    }

    // Tests name ground points in world units, and this turns them into the pixels that the input
    // takes. The depth is dropped.
    Vector2 ScreenOf(const Vector3& world) {
        Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Each gesture call injects its event and then steps one frame, so the hero sees press, moves
    // and release in separate frames.
    void Press(const Vector3& world) {
        engine::Input::InjectPointerDown(ScreenOf(world));
        Frames(1);
    }
    void DragTo(const Vector3& from, const Vector3& to) {
        Vector2 a = ScreenOf(from), b = ScreenOf(to);
        // Steps of about 6 pixels imitate a finger: 60 pixels make 10 steps. The minimum of 1
        // avoids dividing by zero when both points fall on the same pixel.
        int steps = std::max(1, static_cast<int>((b - a).Magnitude() / 6.0f));
        // Starts at 1 because the finger is already at the start; the last step has a fraction of
        // 1 and ends exactly on the target.
        for (int i = 1; i <= steps; ++i) {
            engine::Input::InjectPointerMove(Vector2::Lerp(a, b, static_cast<float>(i) / steps));
            Frames(1);
        }
    }
    void Release(const Vector3& world) {
        engine::Input::InjectPointerUp(ScreenOf(world));
        Frames(1);
    }
    void Draw(const Vector3& from, const Vector3& to) {
        Press(from);
        DragTo(from, to);
        Release(to);
    }
};

TEST(PlayerDrawnPath, APathDrawnOnTheGroundIsWalkedToItsEnd) {
    DrawScene scene;
    Player* hero = scene.hero;
    CameraController* camera = scene.camera;
    Vector3 start = hero->GetTransform().Position();
    Vector3 end{3, 0, -2};
    scene.Press(start);
    EXPECT_TRUE(hero->PathLine()->Enabled());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, hero->timeScaleDuringDraw);
    // Two legs give the path a bend, so walking straight from start to end is not what is drawn.
    scene.DragTo(start, {0, 0, -5});
    scene.DragTo({0, 0, -5}, end);
    scene.Release(end);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    ASSERT_GT(hero->WayPoints().size(), 5u);
    // Spaced by the finger's travel: 0.12 inch at 160 dpi is about 19 pixels.
    EXPECT_EQ(hero->PathLine()->PositionCount(), static_cast<int>(hero->WayPoints().size()) + 1);
    for (const Vector3& p : hero->WayPoints()) EXPECT_NEAR(p.y, start.y, 1e-3f) << "at the hero's height";
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_EQ(StateOf(*hero), "Run");
    EXPECT_TRUE(camera->InMoveMode);

    // Stops once the hero stands, or after 600 frames so that a hero who never arrives fails the
    // check instead of hanging the test.
    for (int i = 0; i < 600 && hero->IsMoving(); ++i) scene.Frames(1);
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_LT(Vector3::Distance(Flat(hero->GetTransform().Position()), Flat(hero->StartPosition())), 1e-4f)
        << "the end of a walked path is where a stumble returns";
    // The tolerance is wide because points are dropped at intervals, so the last one can lie short
    // of where the finger was lifted.
    EXPECT_LT(Vector3::Distance(Flat(hero->GetTransform().Position()), end), 1.5f);
    EXPECT_FALSE(hero->PathLine()->Enabled());
    EXPECT_TRUE(hero->WayPoints().empty());
    EXPECT_FALSE(camera->InMoveMode) << "back to the draw view";
    EXPECT_EQ(StateOf(*hero), "Idle");
}

TEST(PlayerDrawnPath, OnlyGroundTakesPointsAndAnEmptyTouchStartsNothing) {
    DrawScene scene;
    Player* hero = scene.hero;
    // A wall across the middle of the drag, on a layer the path's ray meets but that is not ground.
    Box("Wall", {0, 0, -5}, {8, 2, 2});
    // Box puts the wall on layer 0, whose mask bit is 1. Adding it lets the path's ray stop at the
    // wall rather than pass through to the ground behind.
    hero->lineCheckLM = engine::LayerMask(hero->lineCheckLM.value | 1u);
    Vector3 start = hero->GetTransform().Position();
    // A press and release on the same spot adds no way point, so there is nothing to walk.
    scene.Press(start);
    scene.Release(start);
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_TRUE(hero->PathLine()->Enabled()) << "the line keeps its one point until the next touch";

    scene.Press(start);
    scene.DragTo(start, {0, 0, 0});
    scene.Release({0, 0, 0});
    ASSERT_FALSE(hero->WayPoints().empty());
    // The wall covers z -6 to -4 and is 2 high. Seen from height 14 at z -22, the ray over its far
    // top edge drops 12 in 18 units and needs 3 more to reach the ground, so the hidden strip ends
    // at z -1.
    for (const Vector3& p : hero->WayPoints())
        EXPECT_FALSE(p.z > -6.0f && p.z < -1.0f) << "no point on the wall, nor in its shadow, at z " << p.z;
}

TEST(PlayerDrawnPath, TimeStoppedWhileDrawingStaysStopped) {
    DrawScene scene;
    Player* hero = scene.hero;
    Vector3 start = hero->GetTransform().Position();
    scene.Press(start);
    scene.DragTo(start, {0, 0, -6});
    // Changed in the middle of a drawing, when the hero has its own slower scale set; the release
    // must not overwrite the stop with 1.
    engine::Time::timeScale = 0.0f;  // an ad, the settings
    scene.Release({0, 0, -6});
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    // The scale is static, so it is put back for the tests that follow.
    engine::Time::timeScale = 1.0f;
}

TEST(PlayerDrawnPath, ATouchWhileWalkingIsIgnoredOutsideDefendLevels) {
    for (bool defend : {false, true}) {
        SCOPED_TRACE(defend ? "Defend level" : "other level");
        DrawScene scene(defend);
        Player* hero = scene.hero;
        // A path of some 15 units is long enough that the hero is still walking when the second
        // one is drawn.
        scene.Draw(hero->GetTransform().Position(), {0, 0, 5});
        ASSERT_TRUE(hero->IsMoving());
        scene.Frames(20);
        Vector3 lastOfFirst = hero->WayPoints().back();
        // This path ends at x -5 while the first stays near x 0, so the last way point tells which
        // of them is in force.
        scene.Draw({-3, 0, -8}, {-5, 0, 0});
        EXPECT_TRUE(hero->IsMoving());
        if (defend)
            EXPECT_LT(hero->WayPoints().back().x, -3.0f) << "a new path replaced the old";
        else
            ExpectNear(hero->WayPoints().back(), lastOfFirst);
    }
}

// ---- runner ----

TEST(PlayerRunner, TheRunnerKeepsToTheTrackAndSteersUntilTheFinalPlatform) {
    HeroScene scene(OfType(LevelType::Runner));
    Player* hero = scene.hero;
    CameraController* camera = scene.camera;
    // Half a second's worth of frames before the state becomes Game, to show that the runner holds
    // its place until then.
    scene.Frames(30);
    ASSERT_TRUE(Body(*hero).IsKinematic()) << "a runner starts kinematic";
    EXPECT_NEAR(hero->GetTransform().Position().z, -10.0f, 1e-3f) << "nothing runs before the start";
    StateManager::SetState(State::Game);
    engine::Vector2 finger{270, 400};
    engine::Input::InjectPointerDown(finger);
    for (int i = 0; i < 90; ++i) {  // hard to the right, far past the edge
        // Moves 12 pixels a frame and starts over at 10 on reaching 530: from 270 it gets to 522
        // after 21 frames and to 10 on the next.
        finger.x = std::min(finger.x + 12, 530.0f);
        if (finger.x >= 530) finger.x = 10;
        engine::Input::InjectPointerMove(finger);
        scene.Frames(1);
        // Tested on each frame, so even a brief step over the edge fails.
        ASSERT_LE(hero->GetTransform().Position().x, hero->levelWidth + 1e-3f);
    }
    EXPECT_GT(hero->GetTransform().Position().z, -5.0f);
    EXPECT_FALSE(Body(*hero).IsKinematic()) << "the body takes over after the start";
    EXPECT_TRUE(camera->InMoveMode);
    EXPECT_EQ(StateOf(*hero), "Run");

    hero->FinalPlatformReached({0, 0, 1});
    // Taken after the platform is reached and before the next frame, as the mark the hero must
    // hold.
    float x = hero->GetTransform().Position().x;
    for (int i = 0; i < 30; ++i) {
        // Swings the finger 300 pixels back and forth each frame, which would plainly move a
        // runner that still took sideways input.
        finger.x = finger.x > 270 ? 100 : 400;
        engine::Input::InjectPointerMove(finger);
        scene.Frames(1);
    }
    EXPECT_NEAR(hero->GetTransform().Position().x, x, 1e-3f) << "sideways input is ignored after the platform";
    // Ends the touch so that no pointer stays down when the test is over.
    engine::Input::InjectPointerUp(finger);
}

TEST(PlayerRunner, ARunnerBoostRaisesTheSpeedWhichThenFallsBackToTheRunningSpeed) {
    HeroScene scene(OfType(LevelType::Runner));
    Player* hero = scene.hero;
    StateManager::SetState(State::Game);
    scene.Seconds(2.0f);
    // The speed must have settled first, or the rise measured below could be part of the normal
    // start.
    ASSERT_NEAR(hero->RunnerSpeed(), hero->runnerSpeed, 0.3f);
    hero->SpeedBoost(4.0f, 1.0f);
    scene.Seconds(1.0f);
    // The boost is 4, and asking for more than 3 leaves room for the speed to climb or waver.
    EXPECT_GT(hero->RunnerSpeed(), hero->runnerSpeed + 3.0f);
    scene.Seconds(2.0f);
    EXPECT_NEAR(hero->RunnerSpeed(), hero->runnerSpeed, 0.3f) << "back, and hovering there";
}

// ---- contacts ----

TEST(Player, AnObstacleTripsTheHeroBackToItsStartUnlessTheLevelSaysNo) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "stumbling off" : "stumbling on");
        HeroScene fresh;
        CameraController* view = fresh.camera;
        Player* hero = fresh.hero;
        hero->DisableStumbling = disabled;
        // The barrier's near face is at z -7.25, under 3 units from the hero, so a run at 5 units
        // a second meets it well within the 120 frames.
        Box("Barrier", {0, 0, -7}, {4, 1, 0.5f})->AddComponent<Obstacle>();
        Vector3 start = hero->GetTransform().Position();
        StateManager::SetState(State::Game);
        Joystick::Value = {0, 1};
        for (int i = 0; i < 120 && !hero->IsBusy; ++i) fresh.Frames(1);
        Joystick::Value = Vector2::zero;
        EXPECT_EQ(hero->IsBusy, !disabled);
        // Without a stumble there is no recovery to check; the loop has by then run its full 120
        // frames against the barrier.
        if (disabled) continue;
        EXPECT_EQ(StateOf(*hero), "Stumble Backwards");
        EXPECT_TRUE(view->PlayerStumbling);
        // Waits just past the recovery delay, after which the hero must be free again and back
        // where it started.
        fresh.Seconds(hero->delayAfterStumbling + 0.1f);
        EXPECT_FALSE(hero->IsBusy);
        EXPECT_LT(Vector3::Distance(hero->GetTransform().Position(), start), 1e-3f);
        EXPECT_FALSE(view->InMoveMode);
    }
}

TEST(Player, ADeadHeroIsHeldStillTouchesNothingAndCannotFinish) {
    HeroScene scene;
    Player* hero = scene.hero;
    StateManager::SetState(State::Game);
    Enemy* enemy = scene.Make<Enemy>("Enemy", {0, 0, -7});
    auto* trigger = enemy->GetGameObject().AddComponent<engine::BoxCollider>();
    // A trigger reports the overlap without pushing, so the enemy cannot block or shift the hero.
    trigger->SetTrigger(true);
    trigger->SetCenter({0, 1, 0});
    trigger->SetSize({1, 2, 1});
    hero->Die({0, 0, 1});
    Vector3 fell = hero->GetTransform().Position();
    // The stick is held for a full second, so a body that still obeyed it would clearly leave the
    // spot.
    Joystick::Value = {0, 1};
    scene.Seconds(1.0f);
    Joystick::Value = Vector2::zero;
    EXPECT_LT(Vector3::Distance(hero->GetTransform().Position(), fell), 1e-3f);
    hero->GetTransform().SetPosition(enemy->GetTransform().Position());  // pushed onto it somehow
    // Gives physics a few steps to report the overlap before the enemy is checked.
    scene.Frames(3);
    EXPECT_FALSE(enemy->IsDead()) << "a dead hero kills nothing";
    hero->EndLevel({});
    EXPECT_FALSE(hero->IsFinished()) << "nor finishes";

    // Moved off the enemy before the revival, so that the living hero does not start inside its
    // trigger.
    hero->GetTransform().SetPosition(fell);
    hero->Revive();
    scene.Frames(2);
    Joystick::Value = {0, 1};
    scene.Seconds(0.5f);
    Joystick::Value = Vector2::zero;
    // Half a second at 5 units a second is about 2.5 units, so 1.5 allows for the time taken to
    // get going.
    EXPECT_GT(hero->GetTransform().Position().z, fell.z + 1.5f) << "revived, it runs again";
    hero->Die({});
    EXPECT_TRUE(hero->IsDead) << "and can die again";
}

TEST(Player, DeathLeavesARagdollInTheHerosLookAndSwordAndHidesTheHero) {
    HeroScene scene;
    Player* hero = scene.hero;
    CameraController* camera = scene.camera;
    GameManager* game = scene.game;
    // Changed from the Lightsaber the hero starts with, so a Katana on the ragdoll must have been
    // passed on from the hero.
    hero->ChangeSword("Katana");
    hero->Die({0, 0, 1});
    PlayerRagdoll* ragdoll = hero->Ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    engine::Transform* swords = ragdoll->sword.Get();
    ASSERT_NE(swords, nullptr);
    EXPECT_TRUE(swords->Find("Katana")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(swords->Find("Lightsaber")->GetGameObject().ActiveSelf());
    auto* look = ragdoll->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(look->SharedMesh(), hero->GetComponent<engine::SkinnedMeshRenderer>()->SharedMesh());
    // The hero's object is moved to another layer rather than destroyed, which is what lets Revive
    // bring the same hero back.
    EXPECT_EQ(hero->GetGameObject().Layer(), Vantora::GameLayers::kUICamera);
    EXPECT_TRUE(camera->Freeze);
    // The loss is checked one frame after the death, while the ragdoll, layer and camera above
    // change within Die itself.
    scene.Frames(1);
    EXPECT_TRUE(game->Finished) << "the level is lost";

    hero->Revive();
    scene.Frames(1);
    // The ragdoll is gone one frame after the revival, so code that keeps the pointer must fetch
    // it again and expect null.
    EXPECT_EQ(hero->Ragdoll(), nullptr);
    EXPECT_EQ(hero->GetGameObject().Layer(), Vantora::GameLayers::kPlayer);
    EXPECT_FALSE(camera->Freeze);
    EXPECT_EQ(hero->hp, hero->maxHP);
}

TEST(Player, EachHitFlashesWhiteAndTheFirstFlashsEndBringsTheLookBack) {
    HeroScene scene;
    Player* hero = scene.hero;
    auto* look = hero->GetComponent<engine::SkinnedMeshRenderer>();
    std::shared_ptr<engine::Material> normal = look->SharedMaterial();
    ASSERT_EQ(normal, hero->OriginalMaterial());
    hero->TakeDamage({}, 1);
    EXPECT_EQ(look->SharedMaterial(), hero->whiteMat);
    scene.Seconds(hero->whiteFlashDuration * 0.5f);
    // Comes at half the flash time. The check after another 0.6 is at 1.1, when the first flash
    // has ended but a full second one would last until 1.5, so a new hit does not prolong the
    // white.
    hero->TakeDamage({}, 1);
    scene.Seconds(hero->whiteFlashDuration * 0.6f);
    EXPECT_EQ(look->SharedMaterial(), normal) << "the first flash ended";
    scene.Seconds(hero->whiteFlashDuration);
    EXPECT_EQ(look->SharedMaterial(), normal);
    // More damage than the hero has hit points, so this is the path that leads to death.
    hero->TakeDamage({}, 100);
    EXPECT_EQ(look->SharedMaterial(), normal) << "a killing blow does not flash";
}

// ---- equipment ----

TEST(Player, ExactlyOneSwordIsShownAndAnUnknownNameKeepsTheCurrentOne) {
    HeroScene scene;
    Player* hero = scene.hero;
    engine::Transform& swords = hero->swordParent->GetTransform();
    // Reads the children anew at each call, so it reflects the latest change.
    auto shown = [&] {
        std::vector<std::string> out;
        for (engine::Transform* s : swords.Children())
            if (s->GetGameObject().ActiveSelf()) out.push_back(s->GetGameObject().Name());
        return out;
    };
    ASSERT_EQ(shown(), std::vector<std::string>{"Lightsaber"});
    struct Step {
        const char* name;
        const char* shown;
        bool error;
    };
    // The steps share one hero and their order matters: the unknown name follows the Katana and
    // must leave it shown, and the Great Sword proves that a refused name does not block the next
    // change.
    for (Step s : {Step{"Lightsaber", "Lightsaber", false}, Step{"Katana", "Katana", false},
                   Step{"Excalibur", "Katana", true}, Step{"Great Sword", "Great Sword", false}}) {
        SCOPED_TRACE(s.name);
        engine::LogCapture log;
        hero->ChangeSword(s.name);
        EXPECT_EQ(shown(), std::vector<std::string>{s.shown});
        EXPECT_EQ(hero->SwordName(), s.shown);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "no sword named"), s.error);
    }
}

TEST(Player, PistolsReplaceTheSwordExceptInBossLevels) {
    for (LevelType type : {LevelType::Execute, LevelType::Boss}) {
        SCOPED_TRACE(ToString(type));
        HeroScene fresh(OfType(type));
        Player* hero = fresh.hero;
        ASSERT_EQ(hero->pistols.size(), 2u);
        hero->ChangeToPistols();
        // In a Boss level the hero counts as using pistols while the sword stays visible and the
        // pistols stay hidden, so the flag alone does not tell what is shown.
        bool boss = type == LevelType::Boss;
        EXPECT_TRUE(hero->IsUsingPistols);
        EXPECT_EQ(hero->swordParent->ActiveSelf(), boss);
        for (auto& p : hero->pistols) EXPECT_EQ(p->ActiveSelf(), !boss);
        if (!boss) {
            EXPECT_EQ(StateOf(*hero), "Pistol Idle");
        }
        // Goes back to the sword from both outcomes, and the result must be the same in each.
        hero->ChangeToSword();
        EXPECT_FALSE(hero->IsUsingPistols);
        EXPECT_TRUE(hero->swordParent->ActiveSelf());
        for (auto& p : hero->pistols) EXPECT_FALSE(p->ActiveSelf());
        EXPECT_EQ(StateOf(*hero), "Idle");
    }
}

TEST(Player, ASkinChangeIsTheLookTheFlashReturnsTo) {
    HeroScene scene;
    Player* hero = scene.hero;
    auto red = engine::Material::Create(engine::Shader::Lit(), engine::Color::red, "Red");
    // Only a material is passed. It must also become the stored original, since a flash puts that
    // one back and would otherwise undo the skin.
    hero->ChangeSkin(nullptr, red);
    EXPECT_EQ(hero->OriginalMaterial(), red);
    hero->TakeDamage({}, 1);
    scene.Seconds(hero->whiteFlashDuration + 0.05f);
    EXPECT_EQ(hero->GetComponent<engine::SkinnedMeshRenderer>()->SharedMaterial(), red);
}

// ---- followers ----

TEST(Player, RescuedHostagesFollowInTheHerosTrackAndStandWhenItStands) {
    HeroScene scene;
    Player* hero = scene.hero;
    StateManager::SetState(State::Game);
    Hostage* first = scene.Make<Hostage>("Hostage 1", {2, 0, -12});
    Hostage* second = scene.Make<Hostage>("Hostage 2", {-2, 0, -12});
    hero->AddPerson(first);
    hero->AddPerson(second);
    // Adding the first hostage again must leave the list at two and the order unchanged.
    hero->AddPerson(first);
    ASSERT_EQ(hero->Followers().size(), 2u) << "each hostage once";

    // Neither follower may move while the hero stands, although they wait some distance from it.
    Vector3 resting = second->GetTransform().Position();
    scene.Frames(20);
    SCOPED_TRACE("a standing hero leads nowhere");
    ExpectNear(second->GetTransform().Position(), resting);

    Joystick::Value = {0, 1};
    scene.Seconds(2.0f);
    Joystick::Value = Vector2::zero;
    Vector3 h = hero->GetTransform().Position();
    Vector3 a = first->GetTransform().Position();
    Vector3 b = second->GetTransform().Position();
    EXPECT_LT(Vector3::Distance(Flat(a), Flat(h)), 1.5f) << "the first keeps close";
    // The hero runs towards larger z, so a smaller z means further back in the line.
    EXPECT_LT(b.z, a.z) << "the second walks behind the first";
    EXPECT_GT(Vector3::Distance(a, b), 0.5f);
}

TEST(Player, ALockIsKeyedOnTheBodysKinematicFlag) {
    HeroScene scene;
    Player* hero = scene.hero;
    hero->ToggleLock(true);
    EXPECT_TRUE(hero->IsBusy);
    EXPECT_TRUE(Body(*hero).IsKinematic());
    // The body is already kinematic, so a second lock changes nothing and a single unlock is
    // enough to free the hero.
    hero->ToggleLock(true);
    EXPECT_TRUE(hero->IsBusy);
    hero->ToggleLock(false);
    EXPECT_FALSE(hero->IsBusy);
    EXPECT_FALSE(Body(*hero).IsKinematic());

    // A runner begins kinematic, which the lock takes as already locked: it returns without
    // setting the busy flag. It stands 5 units to the side, clear of the first hero.
    Player* runner = scene.MakeHero(LevelType::Runner, false, {5, 0, -10});
    scene.Frames(1);
    runner->ToggleLock(true);
    EXPECT_FALSE(runner->IsBusy) << "already kinematic at a Runner start: nothing changes";
}

}  // namespace
