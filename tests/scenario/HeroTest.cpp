// The hero through the real main scene and its levels, headless: a path drawn on the ground and walked
// to the finish, the joystick steering, a runner level run lane by lane, a stumble on an obstacle,
// damage with the health bar's fade, death into a ragdoll and a revive that plays on, the hit points
// carried across a reload, the camera's views and the slow motion's end.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using engine::Vector2;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

bool InState(State s) { return StateManager::currentState == s; }

using test::DrawPath;
using test::ScreenOf;
using test::StartRegular;

// The hero settles on the floor in the first frames of a level.
void Land(test::GameRun& run) {
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(run.RunUntil([&] { return run.Hero().IsOnGround; }, 120)) << "the hero never landed";
}

// Holds the stick pushed from the screen's middle by `push` pixels for `seconds`, then lets go.
void Steer(test::GameRun& run, Vector2 push, float seconds) {
    Vector2 middle{270, 300};
    // The press gets a frame of its own, so the stick has its origin before the finger moves away
    // from it. The push is then held without further moves until the release.
    engine::Input::InjectPointerDown(middle);
    run.Frames(1);
    engine::Input::InjectPointerMove(middle + push);
    run.Seconds(seconds);
    engine::Input::InjectPointerUp(middle + push);
    run.Frames(1);
}

// One run serves all three directions, so each push starts where the one before it ended and
// distances are measured from there.
TEST(Hero, TheJoystickSteersTheHeroOnTheGround) {
    test::GameRun run;
    StartRegular(run, 1);
    Land(run);
    Player& hero = run.Hero();
    EXPECT_EQ(hero.LevelType, LevelType::Execute);

    struct Case {
        const char* name;
        Vector2 push;
        // A unit vector, because it is compared by dot product with the normalized movement. The
        // diagonal push (-140, -140) is about 198 pixels long, close to the 200 of the straight
        // ones, so the same distance is expected of all three.
        Vector3 along;  // the world direction the hero should have gone
    };
    const Case cases[] = {
        {"up the screen is forward", {0, 200}, {0, 0, 1}},
        {"right is +x", {200, 0}, {1, 0, 0}},
        {"down and left", {-140, -140}, {-0.7071f, 0, -0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 from = hero.GetTransform().Position();
        Steer(run, c.push, 0.5f);
        EXPECT_TRUE(InState(State::Game)) << "the first touch started the level";
        Vector3 moved = hero.GetTransform().Position() - from;
        // Only movement over the ground counts, not a change of height.
        moved.y = 0;
        // About half a second at full stick: movementSpeed 5.
        EXPECT_NEAR(moved.Magnitude(), 2.5f, 0.5f);
        // A dot product of 0.98 allows about 11 degrees between the way gone and the way pushed.
        EXPECT_GT(Vector3::Dot(moved.Normalized(), c.along), 0.98f);
        EXPECT_GT(Vector3::Dot(hero.GetTransform().Forward(), c.along), 0.98f) << "it faces where it runs";
        Vector3 rest = hero.GetTransform().Position();
        // Ten frames at running speed would carry the hero far beyond the 5 centimetres allowed
        // here.
        run.Frames(10);
        EXPECT_LT(Vector3::Distance(rest, hero.GetTransform().Position()), 0.05f) << "let go, it stops";
        EXPECT_FALSE(hero.IsMoving());
    }
}

// First a plain touch, which must slow time and start the level without making a path, then a real
// drag. The rest of the way is covered in short strokes, because the far end of the level is not
// in the camera's view from the start.
TEST(Hero, ADrawnPathIsWalkedThroughTheEnemiesToTheFinishAndWins) {
    test::GameRun run;
    StartRegular(run, 5);
    ASSERT_EQ(run.LevelName(), "Level 5(Clone)");
    Land(run);
    Player& hero = run.Hero();
    ASSERT_TRUE(hero.UseDrawControls);
    EXPECT_FALSE(run.IsShown("Canvas/Joystick")) << "drawn-path levels have no stick";
    CameraController& camera = *CameraController::instance.Get();
    EXPECT_FALSE(camera.InMoveMode);

    const std::vector<Vector3> path = {hero.GetTransform().Position(), run.InLevel({0, 0, -6}),
                                       run.InLevel({-2.5f, 0, -1}), run.InLevel({0, 0, 20})};
    // The press lands on the hero itself, the same point the real path begins at.
    Vector2 start = ScreenOf(path[0]);
    engine::Input::InjectPointerDown(start);
    run.Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, hero.timeScaleDuringDraw) << "time slows while drawing";
    engine::Input::InjectPointerUp(start);
    run.Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(hero.IsMoving()) << "a touch without a drag draws nothing";
    EXPECT_TRUE(InState(State::Game)) << "the level's start button";

    DrawPath(run, path);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    // Four points go in and more than twenty come out: the drag is sampled along its way, not only
    // at the corners.
    ASSERT_GT(hero.WayPoints().size(), 20u);
    // Waypoints lie at the hero's own height, so walking them neither lifts nor sinks it.
    for (const Vector3& p : hero.WayPoints()) EXPECT_NEAR(p.y, hero.GetTransform().Position().y, 1e-4f);
    EXPECT_TRUE(hero.IsMoving());
    EXPECT_TRUE(camera.InMoveMode) << "walking switches to the follow view";

    // The first enemy is slashed on the way; the last one's finisher stops the walk, and a second path
    // goes on to the finish.
    ASSERT_TRUE(run.RunUntil([&] { return run.Game().EnemiesKilled() == 2 && !hero.IsExecuting; }, 60 * 20))
        << "the path's enemies were not both taken";
    // Short paths, each drawn where the camera shows the ground ahead, until the finish is reached.
    for (int i = 0; i < 40 && !hero.IsFinished(); ++i) {
        Vector3 from = hero.GetTransform().Position();
        // Holds the offset to the finish at first and becomes a point two lines down. With 20
        // metres left the stroke is 7 long; with 3 left it is 3, so it does not overshoot.
        Vector3 to = path.back() - from;
        to.y = 0;
        to = from + to.Normalized() * std::min(7.0f, to.Magnitude());
        // A new path is drawn only once the hero stands. If the wait below runs out while it still
        // walks, the next pass just waits again.
        if (!hero.IsMoving()) DrawPath(run, {from, to});
        run.RunUntil([&] { return !hero.IsMoving() || hero.IsFinished(); }, 60 * 3);
    }
    // The loop above may also end by using up its 40 strokes; this wait then fails the test.
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }, 60 * 20)) << "the path never reached the end";
    EXPECT_EQ(run.Game().EnemiesKilled(), 2);
    EXPECT_TRUE(hero.IsFinished());
}

// A finger held on the screen and slid sideways a few pixels a frame toward `x`, as a player steers.
struct Finger {
    // Refers to the test's run, which must outlive the finger. The finger's screen position is
    // kept between calls, because steering works by sliding on from where it is.
    test::GameRun& run;
    Vector2 at{270, 400};

    void Down() {
        engine::Input::InjectPointerDown(at);
        run.Frames(1);
    }
    // Moves the finger 6 pixels toward the wanted side, or holds it still when the hero is within
    // 0.15 metres of `x`. A call runs one frame, or three when the finger has to be set down
    // again. From x 270 a steady slide left reaches the edge on its 45th call.
    void SteerToward(float x) {
        float heroX = run.Hero().GetTransform().Position().x;
        float dx = std::fabs(x - heroX) < 0.15f ? 0.0f : (x > heroX ? 6.0f : -6.0f);
        at.x = std::clamp(at.x + dx, 5.0f, 535.0f);
        if (at.x <= 5.0f || at.x >= 535.0f) {  // out of room: lift and put the finger down again
            engine::Input::InjectPointerUp(at);
            run.Frames(1);
            // Back to the middle, for the longest slide to either side.
            at.x = 270;
            Down();
        }
        engine::Input::InjectPointerMove(at);
        run.Frames(1);
    }
};

// The finger goes down once and is steered from enemy to enemy, with the track's width and the
// forward motion checked on every frame of the approach.
TEST(Hero, ARunnerLevelIsRunLaneByLaneToTheFinish) {
    test::GameRun run;
    StartRegular(run, 8);
    ASSERT_EQ(run.LevelName(), "Level 8(Clone)");
    Player& hero = run.Hero();
    EXPECT_FALSE(run.IsShown("Canvas/Joystick")) << "runners have no stick";
    // Kept to show that the runner stands still through the 30 frames before the first touch.
    const float startZ = hero.GetTransform().Position().z;
    run.Frames(30);
    EXPECT_NEAR(hero.GetTransform().Position().z, startZ, 1e-3f) << "nothing runs before the start";

    run.TouchPlayfield();
    ASSERT_TRUE(InState(State::Game));
    Finger finger{run};
    finger.Down();

    std::vector<Enemy*> enemies = run.world.FindObjectsOfType<Enemy>();
    // Nearest first, the order in which a runner that cannot turn back meets them.
    std::sort(enemies.begin(), enemies.end(), [](Enemy* a, Enemy* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    ASSERT_EQ(enemies.size(), 4u);
    float lastZ = hero.GetTransform().Position().z;
    for (Enemy* enemy : enemies) {
        // Copied now, since the enemy is gone by the time its lane is last used.
        Vector3 lane = enemy->GetTransform().Position();
        SCOPED_TRACE(lane.x);
        // Tells when the enemy has been destroyed, so it is tested before each use below. The raw
        // pointer would not show that.
        engine::Ref<Enemy> alive(enemy);
        // Ends when the enemy is gone, dead or in a finisher, or when the hero is a metre past it.
        // Only the last of these fails the check after the loop.
        while (alive && !alive->IsDead() && !hero.IsExecuting && hero.GetTransform().Position().z < lane.z + 1.0f) {
            finger.SteerToward(lane.x);
            Vector3 p = hero.GetTransform().Position();
            ASSERT_LE(std::fabs(p.x), hero.levelWidth + 1e-3f) << "the hero stays within the track";
            ASSERT_GE(p.z, lastZ - 1e-3f) << "a runner never runs back";
            // Moves the mark up to this frame, so even a short step back is caught.
            lastZ = p.z;
        }
        EXPECT_TRUE(!alive || alive->IsDead() || hero.IsExecuting) << "the lane's enemy was run into";
        // Its finisher plays out while the runner runs on.
        for (int i = 0; i < 60 * 10 && hero.IsExecuting; ++i) finger.SteerToward(lane.x);
        // The finisher must have removed the enemy object, not merely marked it dead.
        EXPECT_FALSE(alive);
    }
    EXPECT_NEAR(hero.RunnerSpeed(), hero.runnerSpeed, 0.5f) << "it settles at its running speed";
    // The last finisher shows the line a frame after the hero is back.
    EXPECT_TRUE(run.RunUntil([&] { return run.world.FindObjectOfType<FinishLine>()->IsShown(); }, 5));
    // A bound for the loop below: a hero that misses the finish runs past this point and fails the
    // assertion instead of looping forever.
    const float runwayEnd = run.InLevel({0, 0, 40}).z;
    while (!hero.IsFinished() && hero.GetTransform().Position().z < runwayEnd) finger.SteerToward(0.0f);
    ASSERT_TRUE(hero.IsFinished());
    // Half a second after finishing, the hero must still be at the line's own z, so it neither
    // runs on nor stops short.
    float line = run.world.FindObjectOfType<FinishLine>()->GetTransform().Position().z;
    run.Frames(30);
    EXPECT_NEAR(hero.GetTransform().Position().z, line, 1e-3f) << "a finished runner stands on the line";
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }));
}

// The finger stays down from the run-up to the end of the test. That lets the last check show that
// control returns without a new touch.
TEST(Hero, RunningIntoAnObstacleStumblesBackToWhereTheLevelBegan) {
    test::GameRun run;
    StartRegular(run, 1);
    Land(run);
    Player& hero = run.Hero();
    engine::GameObject* barrier = run.Find("Level 1(Clone)/Barrier");
    // Checks both that the barrier exists and that it is an Obstacle, so a changed level fails
    // here and not as a hero that never stumbles.
    ASSERT_TRUE(barrier && barrier->GetComponent<Obstacle>());
    Vector3 start = hero.GetTransform().Position();
    CameraController& camera = *CameraController::instance.Get();

    // Toward the barrier, up and to the left, until the hero runs into it.
    Vector2 middle{270, 300};
    engine::Input::InjectPointerDown(middle);
    run.Frames(1);
    engine::Input::InjectPointerMove(middle + Vector2{-160, 130});
    // IsBusy marks the whole stumble: it is awaited here as the start and, further down, its
    // clearing as the end. The hero gets 240 frames to reach the barrier.
    ASSERT_TRUE(run.RunUntil([&] { return hero.IsBusy; }, 240)) << "the hero never reached the barrier";
    Vector3 fell = hero.GetTransform().Position();
    // The fall has to be well away from the start, or the return checked below would prove
    // nothing.
    EXPECT_GT(Vector3::Distance(fell, start), 2.0f);
    EXPECT_TRUE(hero.IsFalling());
    EXPECT_TRUE(camera.PlayerStumbling);
    run.Frames(20);
    EXPECT_LT(Vector3::Distance(fell, hero.GetTransform().Position()), 0.05f) << "held still while stumbling";

    ASSERT_TRUE(run.RunUntil([&] { return !hero.IsBusy; }, 120));
    EXPECT_LT(Vector3::Distance(hero.GetTransform().Position(), start), 0.05f) << "back where the level began";
    EXPECT_FALSE(hero.IsFalling());
    EXPECT_FALSE(camera.InMoveMode) << "the stumble ends in the draw view";
    // The finger is still down: the hero runs again.
    run.Frames(20);
    EXPECT_TRUE(hero.IsMoving());
    engine::Input::InjectPointerUp(middle + Vector2{-160, 130});
    run.Frames(1);
}

// Gives -1 for a missing image, which no real colour has as its alpha.
float Alpha(engine::UiImage* image) { return image ? image->color.a : -1.0f; }

// One hero goes through the whole sequence: bar faded out, hit, bar back and fading, death,
// revive, win. The steps build on each other, so their order matters.
TEST(Hero, DamageShowsTheFadingBarDeathLeavesARagdollAndARevivePlaysOn) {
    test::GameRun run;
    StartRegular(run, 1);
    Land(run);
    Player& hero = run.Hero();
    ASSERT_EQ(hero.hp, hero.maxHP) << "nothing saved: full hit points";
    HealthBillboardManager* bar = hero.HealthUI();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf()) << "shown until the run starts";
    EXPECT_FLOAT_EQ(hero.HealthBarFill()->FillAmount(), 1.0f);

    run.TouchPlayfield();
    // Just over the two seconds the bar takes to hold and fade, the same timing measured after the
    // hit below.
    run.Seconds(2.1f);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf()) << "faded out after the start";

    const Vector3 blow{0, 0, 1};
    hero.TakeDamage(blow, 1);
    EXPECT_EQ(hero.hp, hero.maxHP - 1);
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(hero.HealthBarFill()->FillAmount(), static_cast<float>(hero.hp) / hero.maxHP);
    // Taken straight after the hit, before any fading. Later alphas are compared as a share of
    // this one, so the test does not depend on how opaque the bar is designed to be.
    const float opaque = Alpha(bar->Bar());
    struct Moment {
        float at;  // seconds after the hit
        bool shown;
        float alpha;  // of the bar, as a share of its own
    };
    // Turns moments counted from the hit into waits between them: 0.5 seconds first, then 0.45,
    // 0.55 and 0.55.
    float waited = 0.0f;
    // The four moments describe a bar that holds for a second and fades over the next: full at
    // 0.95, half at 1.5, hidden at 2.05.
    for (Moment m : {Moment{0.5f, true, 1.0f}, Moment{0.95f, true, 1.0f}, Moment{1.5f, true, 0.5f},
                     Moment{2.05f, false, 0.0f}}) {
        SCOPED_TRACE(m.at);
        run.Seconds(m.at - waited);
        waited = m.at;
        EXPECT_EQ(bar->GetGameObject().ActiveSelf(), m.shown);
        if (m.shown) {
            EXPECT_NEAR(Alpha(bar->Bar()) / opaque, m.alpha, 0.05f);
        }
    }

    Vector3 fellAt = hero.GetTransform().Position();
    // The largest int is more than any hit points, so a single blow kills.
    hero.TakeDamage(blow, std::numeric_limits<int>::max());
    EXPECT_TRUE(hero.IsDead);
    PlayerRagdoll* ragdoll = hero.Ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    // The ragdoll takes over exactly where the hero stood, so the body does not jump.
    EXPECT_LT(Vector3::Distance(ragdoll->GetTransform().Position(), fellAt), 1e-3f);
    EXPECT_NE(bar, nullptr);
    EXPECT_NE(hero.HealthUI(), nullptr) << "the hero keeps its bar for the revive";
    EXPECT_EQ(hero.GetGameObject().Layer(), Vantora::GameLayers::kUICamera);
    // A bone deep in the body is checked along with the root, because the layer has to change
    // through the whole hierarchy.
    EXPECT_EQ(run.Find("Level 1(Clone)/Player/Hips/Spine")->Layer(), Vantora::GameLayers::kUICamera);
    CameraController& camera = *CameraController::instance.Get();
    EXPECT_TRUE(camera.Freeze);
    Vector3 cameraAt = camera.GetTransform().Position();

    // Dead, the stick moves nothing and the camera stands still.
    Steer(run, {0, 200}, 0.3f);
    EXPECT_LT(Vector3::Distance(hero.GetTransform().Position(), fellAt), 0.05f);
    EXPECT_LT(Vector3::Distance(camera.GetTransform().Position(), cameraAt), 1e-4f);
    // The revive offer comes some time after the death, so it is waited for.
    ASSERT_TRUE(run.RunUntil([] { return InState(State::Revive); }));
    run.Seconds(0.5f);

    run.ReviveByWatchingAd();
    ASSERT_TRUE(InState(State::Game));
    EXPECT_FALSE(hero.IsDead);
    EXPECT_EQ(hero.hp, hero.maxHP);
    // The second argument is what Saved gives back when nothing is stored, so -1 means the key was
    // not written.
    EXPECT_EQ(run.Saved(Player::PREFS_PLAYER_HP, -1), -1) << "a revive saves nothing";
    EXPECT_EQ(hero.GetGameObject().Layer(), Vantora::GameLayers::kPlayer);
    EXPECT_EQ(run.Find("Level 1(Clone)/Player/Hips/Spine")->Layer(), Vantora::GameLayers::kPlayer);
    EXPECT_FALSE(camera.Freeze);
    // The ragdoll is looked for a frame after the revive, which leaves time for its removal.
    run.Frames(1);
    EXPECT_EQ(hero.Ragdoll(), nullptr) << "the ragdoll is gone";
    EXPECT_LT(Vector3::Distance(hero.GetTransform().Position(), fellAt), 0.05f) << "back where it fell";

    // And it plays on: it moves, kills and wins.
    Vector3 before = hero.GetTransform().Position();
    Steer(run, {0, 200}, 0.4f);
    // More than a metre in 0.4 seconds at full stick; at a speed of 5 the hero covers about two.
    EXPECT_GT(hero.GetTransform().Position().z, before.z + 1.0f);
    // The enemies go first and the finish is reached after, the order a won level follows.
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }));
}

// Follows the saved value through a win, a loss with a retry, and a Boss level. With 3 points lost
// in Level 1, Level 2 starts and restarts at full - 3, and the Boss level puts the value back to
// full.
TEST(Hero, HitPointsCarryOverAWonLevelAndARetryGoesBackToTheSavedOnes) {
    test::GameRun run;
    StartRegular(run, 1);
    const Vector3 blow{1, 0, 0};
    int full = run.Hero().maxHP;
    run.TouchPlayfield();
    run.Hero().TakeDamage(blow, 3);
    run.WinLevel();
    ASSERT_EQ(run.LevelName(), "Level 2(Clone)");
    EXPECT_EQ(run.Saved(Player::PREFS_PLAYER_HP), full - 3) << "a won level saves what is left";
    EXPECT_EQ(run.Hero().hp, full - 3) << "and the next one starts with it";

    // Hurt again and lost: the retry starts from the saved value, not from what was left.
    run.TouchPlayfield();
    run.Hero().TakeDamage(blow, 1);
    // Dying outright after losing one more point leaves the saved value at full - 3, which is what
    // the retry is measured against.
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/Fail Screen/Retry Button"); }, 60 * 10));
    // Read before the tap, so that a higher count can only mean a reload that came after it.
    int loads = run.SceneLoads();
    run.Tap("Canvas/Safe Area/Fail Screen/Retry Button");
    ASSERT_TRUE(run.RunUntil([&] {
        // The condition also acts: it closes an ad once that ad is actually displayed, then
        // reports whether the scene has been loaded again. With no ad on show it only reports.
        const sdk::AdServiceBase::Showing* ad = run.services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) run.services.Ads().CloseAd();
        return run.SceneLoads() > loads;
    })) << "the retry did not reload";
    // The scene count rises before the level can be used, so the level itself is awaited as well.
    run.WaitForLevel();
    ASSERT_EQ(run.LevelName(), "Level 2(Clone)");
    EXPECT_EQ(run.Hero().hp, full - 3);

    run.WinLevel();
    ASSERT_EQ(run.LevelName(), "Level 3(Clone)");
    ASSERT_EQ(run.Hero().LevelType, LevelType::Boss);
    run.TouchPlayfield();
    // One more point is lost in the Boss level, so full hit points afterwards can only come from a
    // refill.
    run.Hero().TakeDamage(blow, 1);
    run.WinLevel();
    EXPECT_EQ(run.Saved(Player::PREFS_PLAYER_HP), full) << "a Boss level ends with full hit points";
    EXPECT_EQ(run.Hero().hp, full);
}

// Compares axis by axis, so a failure names the coordinate that is off. For Euler angles the
// tolerance is in degrees, and 359 and 1 do not count as near.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each case puts the camera in one view and works out the expected pose from the rig's own
// offsets, so retuned offsets do not break it. The camera's target is compared at once, its real
// pose after the glide.
TEST(Hero, TheCameraAimsEachViewAtItsTargetPose) {
    struct Case {
        const char* name;
        int level;
        // Puts the scene in the view; returns the pose the camera should head for.
        std::function<std::pair<Vector3, Vector3>(test::GameRun&, Player&, CameraController&)> act;
    };
    // Off the middle on both x and z, so an axis the camera follows can be told from one it
    // ignores.
    const Vector3 aside{3, 0, 2};
    // A point on the ground the given distance in front of the hero, along the way it faces.
    auto lookAhead = [](Player& hero, CameraController& c, float ahead) {
        return hero.GetTransform().Position() + hero.GetTransform().Forward() * ahead;
    };
    const Case cases[] = {
        {"draw view: height and depth follow the hero, x stays", 1,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             hero.GetTransform().SetPosition(aside);
             c.ToggleMoveCamera(false);
             Vector3 want = aside + c.Offsets().drawingPosition;
             // Overwrites the x that the hero's position brought in: the 3 metres aside must not
             // show in the target.
             want.x = c.Offsets().drawingPosition.x;
             return std::pair{want, c.Offsets().drawingRotation};
         }},
        {"draw view of a wide level follows x too", 3,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             hero.GetTransform().SetPosition(aside);
             c.ToggleMoveCamera(false);
             // The plain sum, so here the hero's 3 metres to the side do move the camera.
             return std::pair{aside + c.Offsets().drawingPosition, c.Offsets().drawingRotation};
         }},
        {"fixed draw position never follows", 5,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             hero.GetTransform().SetPosition(aside);
             c.ToggleMoveCamera(false);
             // The hero has been moved just as in the cases above, yet nothing of its position
             // enters the expected pose.
             return std::pair{c.Offsets().drawingPosition, c.Offsets().drawingRotation};
         }},
        {"follow view looks ahead of the hero", 1,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             c.ToggleMoveCamera(true);
             // Lets the camera work out its target from the hero's current pose before the two are
             // compared.
             run.Frames(1);
             return std::pair{lookAhead(hero, c, c.playerForwardOffset) + c.Offsets().movingOffset,
                              c.Offsets().movingRotation};
         }},
        {"a stumble drops the look-ahead", 1,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             c.ToggleMoveCamera(true);
             c.PlayerStumbling = true;
             run.Frames(1);
             // The same sum as the follow view without playerForwardOffset, so the camera centres
             // on the fallen hero.
             return std::pair{hero.GetTransform().Position() + c.Offsets().movingOffset, c.Offsets().movingRotation};
         }},
        {"follow view with the x axis locked", 6,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             // Near enough the middle for the locked view to keep the whole hero on screen.
             const Vector3 near{1.5f, 0, 2};
             hero.GetTransform().SetPosition(near);
             c.ToggleMoveCamera(true);
             Vector3 want = lookAhead(hero, c, c.playerForwardOffset);
             // Cleared before the offset is added, so the camera's x is the offset's own x
             // whatever the hero's is.
             want.x = 0;
             return std::pair{want + c.Offsets().movingOffset, c.Offsets().movingRotation};
         }},
        {"follow view with the x axis locked, the hero by a side wall", 6,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             // Too far aside for the locked view: it goes just far enough toward the hero that the
             // whole body, feet to head and half a metre either side, is inside 75 % of the half-width.
             const Vector3 wall{4.5f, 0, 2};
             hero.GetTransform().SetPosition(wall);
             c.ToggleMoveCamera(true);
             Vector3 want = lookAhead(hero, c, c.playerForwardOffset) + c.Offsets().movingOffset;
             engine::Camera* view = engine::Camera::Main();
             // Half the view's width at one metre's depth: the tangent of half the vertical field
             // of view, widened by the aspect ratio.
             float tanHalf = std::tan(view->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * view->Aspect();
             Vector3 forward = engine::Quaternion::Euler(c.Offsets().movingRotation) * Vector3::forward;
             float depth = Vector3::Dot(wall + Vector3{0, 1.8f, 0} - want, forward);  // the head, nearer
             // At this depth 75 % of the half-width is depth * tanHalf * 0.75, and half a metre of
             // it goes to the body. With a depth of 10 and a tanHalf of 0.3 that leaves 2.25 - 0.5
             // = 1.75, so a hero at 4.5 would put the camera at 2.75.
             want.x = wall.x - (depth * tanHalf * 0.75f - 0.5f);
             EXPECT_GT(want.x, 0.3f) << "the view leaves the middle";
             EXPECT_LT(want.x, wall.x);
             return std::pair{want, c.Offsets().movingRotation};
         }},
        {"the z push after the first touch", 7,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             // The touch has to come first: zOffsetAfterInput is part of the pose only once the
             // player has touched the screen.
             run.TouchPlayfield();
             c.ToggleMoveCamera(false);
             Vector3 want = hero.GetTransform().Position() + c.Offsets().drawingPosition +
                            Vector3{0, 0, c.Offsets().zOffsetAfterInput};
             want.x = c.Offsets().drawingPosition.x;
             return std::pair{want, c.Offsets().drawingRotation};
         }},
        {"finisher framing between the two, zoomed in", 1,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             Enemy* enemy = run.world.FindObjectOfType<Enemy>();
             c.ToggleMoveCamera(true);
             c.StartExecutionCamera(&hero.GetTransform(), &enemy->GetTransform());
             // Zooming in selects executionCloseOffset; the minigame case below expects
             // executionFarOffset instead.
             c.ToggleZoom(true);
             run.Frames(1);
             EXPECT_TRUE(c.InExecutionMode);
             // executionMiddlePoint is the share of the way from hero to enemy: 0 would frame the
             // hero, 0.5 the point halfway.
             Vector3 middle = Vector3::Lerp(hero.GetTransform().Position(), enemy->GetTransform().Position(),
                                            c.executionMiddlePoint);
             return std::pair{middle + c.executionCloseOffset, c.executionRotation};
         }},
        {"minigame framing on the thrown enemy", 1,
         [&](test::GameRun& run, Player& hero, CameraController& c) {
             Enemy* enemy = run.world.FindObjectOfType<Enemy>();
             // Set before the framing starts, so the camera has its target from the first frame.
             c.MinigameTarget = &enemy->GetTransform();
             c.StartMinigameCamera();
             run.Frames(1);
             EXPECT_TRUE(c.MinigameInProgress);
             return std::pair{enemy->GetTransform().Position() + c.executionFarOffset, c.executionRotation};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameRun run;
        StartRegular(run, c.level);
        Land(run);
        CameraController& camera = *CameraController::instance.Get();
        // Acts on the scene and gives back the expected pose in a single call, before the camera
        // has had time to travel.
        auto [position, rotation] = c.act(run, run.Hero(), camera);
        // Strict here, because the target is computed directly. The pose after the glide gets 5
        // centimetres and half a degree, as it only approaches the target.
        ExpectNear(camera.TargetPosition(), position);
        ExpectNear(camera.TargetRotation(), rotation);
        // The camera glides there within a few seconds.
        run.Seconds(3.0f);
        ExpectNear(camera.GetTransform().LocalPosition(), position, 0.05f);
        ExpectNear(camera.GetTransform().LocalEulerAngles(), rotation, 0.5f);
    }
}

// Every pair of views a level's camera glides between, at the shipped rig's angles (the Execute record
// and the Combo one): each glide turns the short way round on every axis, never past half a turn.
TEST(Hero, EveryGlideBetweenTheCameraViewsTurnsTheShortWayRound) {
    // The values index both names and angles below, so all three must keep the same order.
    enum View { Draw, Follow, Finisher };
    const char* names[] = {"draw", "follow", "finisher"};
    for (int level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "Level " << level);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        StartRegular(run, level);
        Land(run);
        CameraController& camera = *CameraController::instance.Get();
        Player& hero = run.Hero();
        Enemy* enemy = run.world.FindObjectOfType<Enemy>();
        ASSERT_NE(enemy, nullptr);
        // In the order of View. The finisher's rotation belongs to the camera itself, the other
        // two to the level's offsets.
        const Vector3 angles[] = {camera.Offsets().drawingRotation, camera.Offsets().movingRotation,
                                  camera.executionRotation};
        // Declared outside the two lambdas because enter creates the double and leave destroys it.
        engine::Ref<engine::GameObject> stand;  // the hero double of the finisher view
        auto enter = [&](View v) {
            if (v != Finisher) {
                camera.ToggleMoveCamera(v == Follow);
                return;
            }
            stand = engine::GameObject::Create("Double");
            stand->GetTransform().SetPosition(hero.GetTransform().Position());
            // The finisher framing is entered from the follow view, as in the finisher case of the
            // pose test.
            camera.ToggleMoveCamera(true);
            camera.StartExecutionCamera(&stand->GetTransform(), &enemy->GetTransform());
        };
        auto leave = [&](View v) {
            // The draw and follow views need no leaving; the next enter simply switches over.
            if (v != Finisher) return;
            // As a finisher ends: its double goes, and the framing hands back to the draw view.
            engine::Destroy(stand.Get());
            camera.ExecutingBoss = false;
            ASSERT_TRUE(run.RunUntil([&] { return !camera.InExecutionMode; }, 10));
        };
        // Three views make six ordered pairs for each level, since both directions of a pair are
        // tried.
        for (View from : {Draw, Follow, Finisher})
            for (View to : {Draw, Follow, Finisher}) {
                if (from == to) continue;
                SCOPED_TRACE(testing::Message() << names[from] << " to " << names[to]);
                enter(from);
                // Lets the camera come to rest in the first view, so the turn measured next
                // belongs to this pair alone.
                run.Seconds(3.0f);
                // Read before leaving the view, so any turn made while the finisher hands back is
                // counted too.
                Vector3 was = camera.GetTransform().LocalEulerAngles();
                Vector3 turned;
                leave(from);
                enter(to);
                for (int f = 0; f < 180; ++f) {
                    Vector3 now = camera.GetTransform().LocalEulerAngles();
                    // Adds up the size of each frame's turn instead of comparing the ends, since
                    // both ways round arrive at the same angle. DeltaAngle takes a step from 359
                    // to 1 as 2 degrees, so crossing zero adds nothing extra.
                    turned += Vector3{std::fabs(engine::Mathf::DeltaAngle(was.x, now.x)),
                                      std::fabs(engine::Mathf::DeltaAngle(was.y, now.y)),
                                      std::fabs(engine::Mathf::DeltaAngle(was.z, now.z))};
                    was = now;
                    run.Frames(1);
                }
                const Vector3& a = angles[from];
                const Vector3& b = angles[to];
                for (int axis = 0; axis < 3; ++axis) {
                    SCOPED_TRACE(testing::Message() << "axis " << axis << ": " << a[axis] << " to " << b[axis]);
                    EXPECT_LE(turned[axis], 180.0f);
                    // The turn may exceed the shortest one by a degree. From 350 to 10 the limit
                    // is 21, while the long way round would add up to 340.
                    EXPECT_LE(turned[axis], std::fabs(engine::Mathf::DeltaAngle(a[axis], b[axis])) + 1.0f);
                    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(was[axis], b[axis])), 0.5f) << "arrived";
                }
                // Ends a finisher view entered as the second of the pair, so the next pair does
                // not start inside it.
                leave(to);
            }
    }
}

// The follow view is given only two frames before the death, so the camera is stopped in
// mid-glide. That is what makes its standing still, and its moving on after the revive, visible.
TEST(Hero, AfterTheHerosDeathTheCameraStandsStillUntilTheRevive) {
    test::GameRun run;
    StartRegular(run, 1);
    Land(run);
    run.TouchPlayfield();
    CameraController& camera = *CameraController::instance.Get();
    camera.ToggleMoveCamera(true);
    run.Frames(2);
    run.Hero().Die();
    // Taken in the same frame as the death: the camera may not drift even one frame further.
    Vector3 held = camera.GetTransform().Position();
    Vector3 turned = camera.GetTransform().EulerAngles();
    run.Seconds(1.0f);
    ExpectNear(camera.GetTransform().Position(), held, 1e-5f);
    ExpectNear(camera.GetTransform().EulerAngles(), turned, 1e-3f);
    run.Hero().Revive();
    run.Seconds(1.0f);
    EXPECT_GT(Vector3::Distance(camera.GetTransform().Position(), held), 0.1f) << "the glide resumes";
}

// A ragdoll dropped from above the floor: its bones touching the ground end the minigame framing.
void DropRagdoll(test::GameRun& run, const Vector3& at) {
    // The ragdoll comes from its template alone, with no hero dying, so the camera sees only its
    // bones landing.
    engine::TemplateRef ragdoll = run.library->LoadTemplate("templates/level/Player Ragdoll.json");
    engine::Instantiate(ragdoll, at, engine::Quaternion::identity);
}

// The slow motion can end by a bone touching the floor or by the time-out. Both cases run the same
// steps and differ only in the window in which time must return to normal.
TEST(Hero, SlowMotionAlwaysEndsAndPutsTheFixedStepBackExactly) {
    struct Case {
        const char* name;
        bool touchesScenery;     // a ragdoll bone lands on the floor
        // The window in seconds: still slowed at notBefore, back to normal no later than byThen. A
        // notBefore of 0 skips the first check.
        float notBefore, byThen;  // real seconds of running time after the slow motion began
    };
    const float timeout = CameraController::kMinigameTimeout;
    // The landing must end it at least half a second ahead of the time-out, so the time-out cannot
    // pass for it. Without a landing the end must fall between 0.1 seconds before the time-out and
    // 0.2 after.
    for (const Case& c : {Case{"a ragdoll bone lands", true, 0.0f, timeout - 0.5f},
                          Case{"nothing lands: the time-out", false, timeout - 0.1f, timeout + 0.2f}}) {
        SCOPED_TRACE(c.name);
        test::GameRun run;
        StartRegular(run, 1);
        Land(run);
        run.TouchPlayfield();
        CameraController& camera = *CameraController::instance.Get();
        // Read before anything slows, as the value that has to come back.
        const float step = engine::Time::fixedDeltaTime;
        const float factor = camera.timeScaleAfterMinigame;

        // The power bar holds time still; the framing waits without counting that time.
        run.Game().StartMinigame();
        camera.MinigameTarget = &run.world.FindObjectOfType<Enemy>()->GetTransform();
        camera.StartMinigameCamera();
        run.Seconds(CameraController::kMinigameTimeout + 1.0f);
        EXPECT_TRUE(camera.MinigameInProgress) << "stopped time does not run the time-out";
        run.Game().EndMinigame(1.0f);
        camera.ApplyTimeScale();
        camera.ApplyTimeScale();  // a second strong attack does not slow further
        // The factor itself and not its square: with a factor of 0.5, slowing twice over would
        // show as 0.25.
        EXPECT_FLOAT_EQ(engine::Time::timeScale, factor);
        // The physics step shrinks with the time scale, so physics still steps as often per real
        // second.
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, step * factor);
        EXPECT_FALSE(run.IsShown("Canvas/Joystick")) << "off while the minigame runs";

        if (c.touchesScenery) DropRagdoll(run, run.Hero().GetTransform().Position() + Vector3{2, 1, 2});
        if (c.notBefore > 0.0f) {
            run.Seconds(c.notBefore);
            EXPECT_EQ(engine::Time::timeScale, factor) << "still slowed";
        }
        // The frames left in the window at 60 a second: the time-out case has about 0.3 seconds,
        // some 18 frames.
        ASSERT_TRUE(run.RunUntil([] { return engine::Time::timeScale == 1.0f; },
                                 static_cast<int>((c.byThen - c.notBefore) * 60.0f)));
        // Compared without tolerance. A step recovered by dividing the slowed one could differ in
        // its last digits, and such errors would add up over many slow motions.
        EXPECT_EQ(engine::Time::fixedDeltaTime, step) << "exactly the step there was";
        EXPECT_FALSE(camera.InSlowMotion());
        // The framing outlasts the slow motion by a short delay, and the stick is checked only
        // after that.
        ASSERT_TRUE(run.RunUntil([&] { return !camera.MinigameInProgress; }, 120));
        EXPECT_TRUE(run.IsShown("Canvas/Joystick")) << "the stick comes back after the delay";
    }
}

// The time scale and the fixed step are static, so loading a scene does not reset them by itself.
// The hero dies here while time is slowed, and the level reached through the skip button must run
// at normal speed.
TEST(Hero, ALevelLeftInSlowMotionDoesNotSlowTheNext) {
    test::GameRun run;
    StartRegular(run, 1);
    Land(run);
    run.TouchPlayfield();
    const float step = engine::Time::fixedDeltaTime;
    // Applied directly, with no minigame started, so no bone landing is arranged to end it before
    // the death.
    CameraController::instance->ApplyTimeScale();
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/Fail Screen/Skip Button"); }, 60 * 20));
    int loads = run.SceneLoads();
    run.Tap("Canvas/Safe Area/Fail Screen/Skip Button");
    // Closes the ad once it is displayed, as in the retry test, and waits until the scene has been
    // loaded again.
    ASSERT_TRUE(run.RunUntil([&] {
        const sdk::AdServiceBase::Showing* ad = run.services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) run.services.Ads().CloseAd();
        return run.SceneLoads() > loads;
    }, 60 * 30));
    run.WaitForLevel();
    EXPECT_EQ(engine::Time::fixedDeltaTime, step);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
