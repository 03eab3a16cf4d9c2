// The camera rig's mechanics on plain offsets: the glide, the recoil, the z push, the finisher framing's
// end, the draw-depth override, a preview camera, and slow motion entered and left.

#include "HeroTestSupport.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/Scripts/Utilities/CameraOverride.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;
using engine::Vector3;
using test::ExpectNear;

// The hero standing at (1, 0, -10) facing +z, and the camera after its start.
class CameraTest : public ::testing::Test {
  protected:
    // The expected positions below are worked out from this spot. With a victim at (5, 0, -4), for
    // example, the midpoint a finisher frames is (3, 0, -7).
    explicit CameraTest(LevelType type = LevelType::Execute) {
        camera = scene.MakeCamera();
        hero = scene.MakeHero(type, false, {1, 0, -10});
        scene.Land(*hero);
    }

    test::HeroWorld scene;
    CameraController* camera = nullptr;
    Player* hero = nullptr;
};

// A frame covers a fixed fraction of the way still left, not a fixed distance, so the expected
// values need the pose from just before the frame.
TEST_F(CameraTest, ItStartsAtTheDrawPoseAndGlidesByItsSpeedsEachFrame) {
    camera->ToggleMoveCamera(true);
    Vector3 target = camera->TargetPosition();
    // Hero, lead ahead of him and follow offset add up to (1, 6, -14).
    ExpectNear(target, Vector3{1, 0, -10} + Vector3{0, 0, 2} + Vector3{0, 6, -6});
    Vector3 before = camera->GetTransform().LocalPosition();
    Vector3 turnedBefore = camera->GetTransform().LocalEulerAngles();
    scene.Frames(1);
    float k = test::FlowWorld::kFrame * camera->positionTweenSpeed;
    ExpectNear(camera->GetTransform().LocalPosition(), before + (target - before) * k);
    // The pitch closes in on the follow view's 35 degrees by the same fraction as the position.
    EXPECT_NEAR(camera->GetTransform().LocalEulerAngles().x, turnedBefore.x + (35.0f - turnedBefore.x) * k, 1e-3f);
}

TEST_F(CameraTest, ARecoilTiltsThePitchUpAndDecaysAtTwoHundredDegreesASecond) {
    // The camera must have come to rest at the draw view's 45 degrees first, so that what changes
    // afterwards is the recoil alone.
    scene.Seconds(3.0f);
    ASSERT_NEAR(camera->GetTransform().LocalEulerAngles().x, 45.0f, 0.05f);
    camera->SetRecoil(15);
    scene.Frames(1);
    EXPECT_LT(camera->GetTransform().LocalEulerAngles().x, 45.0f - 0.5f) << "tilted up";
    // One frame at 60 per second takes off 200 / 60, about 3.33 degrees, leaving about 11.67.
    EXPECT_NEAR(camera->RecoilAngle(), 15.0f - 200.0f * test::FlowWorld::kFrame, 1e-3f);
    // Five frames in all take off about 16.67 degrees, so the angle ends near -1.67: past zero,
    // but by less than one frame's step.
    scene.Frames(4);
    EXPECT_LE(camera->RecoilAngle(), 0.0f) << "gone within about 0.075 s";
    EXPECT_GT(camera->RecoilAngle(), -200.0f * test::FlowWorld::kFrame) << "it stops just below zero";
    float settled = camera->RecoilAngle();
    scene.Frames(10);
    // The decay runs only while the angle is above zero, so the small negative rest no longer
    // changes.
    EXPECT_FLOAT_EQ(camera->RecoilAngle(), settled);
    scene.Seconds(3.0f);
    // The recoil is subtracted from the pitch, so a rest of -1.67 leaves it near 46.67 degrees.
    EXPECT_NEAR(camera->GetTransform().LocalEulerAngles().x, 45.0f - settled, 0.05f)
        << "the leftover below zero stays in the pitch until the next recoil";
}

TEST_F(CameraTest, TheZPushCountsOnlyInLevelsThatAskAndOnlyAfterATouch) {
    struct Case {
        bool apply, touched;
        float push;
    };
    for (Case c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "apply " << c.apply << " touched " << c.touched);
        // A new world for each case, so that a touch made in one is not carried into the next.
        test::HeroWorld fresh;
        CameraController* rig = fresh.MakeCamera([&](CameraController& r) { r.ApplyZOffset = c.apply; });
        Player* h = fresh.MakeHero();
        fresh.Frames(1);
        if (c.touched) {
            // Press and release each get a frame of their own to be noticed. The pointer is up
            // again when the target is read, so the push has to outlast the touch.
            engine::Input::InjectPointerDown({100, 100});
            fresh.Frames(1);
            engine::Input::InjectPointerUp({100, 100});
            fresh.Frames(1);
        }
        rig->ToggleMoveCamera(false);
        // Measured from the hero, the push moves the draw view from -8 to -6 and, below, the
        // follow view from -4 to -2.
        EXPECT_NEAR(rig->TargetPosition().z, h->GetTransform().Position().z - 8 + c.push, 1e-3f);
        rig->ToggleMoveCamera(true);
        EXPECT_NEAR(rig->TargetPosition().z, h->GetTransform().Position().z + 2 - 6 + c.push, 1e-3f);
    }
}

TEST_F(CameraTest, TheFinisherFramingEndsWithItsVictimInTheViewTheStickAsksFor) {
    for (Vector2 stick : {Vector2{0, 0}, Vector2{0, 1}}) {
        SCOPED_TRACE(stick.y);
        engine::GameObject* victim = engine::GameObject::Create("Victim");
        victim->GetTransform().SetPosition({5, 0, -4});
        // Starting in the follow view makes the case with the stick at rest meaningful: the end of
        // the framing must switch that mode off.
        camera->ToggleMoveCamera(true);
        camera->StartExecutionCamera(&hero->GetTransform(), &victim->GetTransform());
        scene.Frames(1);
        ExpectNear(camera->TargetPosition(), Vector3{3, 0, -7} + camera->executionFarOffset);
        // Zooming changes only the offset; the point framed stays the midpoint between hero and
        // victim.
        camera->ToggleZoom(true);
        scene.Frames(1);
        ExpectNear(camera->TargetPosition(), Vector3{3, 0, -7} + camera->executionCloseOffset);
        // Set before the victim goes, because the stick decides at the end of the framing which
        // view follows.
        Joystick::Value = stick;
        // Destroying the victim is what ends the framing; no call tells the camera to stop.
        engine::Destroy(victim);
        scene.Frames(2);
        EXPECT_FALSE(camera->InExecutionMode);
        EXPECT_EQ(camera->InMoveMode, stick.y != 0) << "follow view while the stick is held";
        // The stick's value is static and would reach the next pass and other tests; the zoom and
        // boss flags belong to the camera both passes share.
        Joystick::Value = Vector2::zero;
        camera->ToggleZoom(false);
        camera->ExecutingBoss = false;
    }
}

// On the way back from a finisher the camera looks along the line to a look point that glides with the
// position, from what the finisher looked at to the hero view's centre line, with no roll; once the
// position has arrived the view's own angles take over and it comes to rest in them.
TEST_F(CameraTest, TheGlideBackFromAFinisherAimsAtAGlidingLookPointUntilThePositionHasArrived) {
    for (Vector2 stick : {Vector2{0, 1}, Vector2{0, 0}}) {
        SCOPED_TRACE(stick.y);
        engine::GameObject* victim = engine::GameObject::Create("Victim");
        victim->GetTransform().SetPosition({5, 0, -4});
        camera->ToggleMoveCamera(true);
        camera->StartExecutionCamera(&hero->GetTransform(), &victim->GetTransform());
        // Time for the camera to settle on the framed midpoint, from which the glide back has to
        // start.
        scene.Seconds(3.0f);
        const Vector3 framed{3, 0, -7};
        Joystick::Value = stick;
        engine::Destroy(victim);
        // Stops at the first frame outside the finisher, to catch the glide near its beginning.
        // The limit of five keeps a framing that never ends from hanging the test.
        for (int f = 0; f < 5 && camera->InExecutionMode; ++f) scene.Frames(1);
        ASSERT_TRUE(camera->GlidingBack());
        Vector3 rest = stick.y != 0 ? camera->Offsets().movingRotation : camera->Offsets().drawingRotation;
        Vector3 viewForward = engine::Quaternion::Euler(rest) * Vector3::forward;
        // The aim is the hero's position projected onto the view's centre line. From (1, 6, -14)
        // at a 35 degree pitch, a hero at (1, 0, -10) lies about 6.7 along that line, which gives
        // roughly (1, 2.1, -8.5).
        Vector3 aim = camera->TargetPosition() +
                      viewForward * Vector3::Dot(hero->GetTransform().Position() - camera->TargetPosition(), viewForward);
        float k = test::FlowWorld::kFrame * camera->positionTweenSpeed;
        float lastToAim = Vector3::Distance(camera->LookPoint(), aim);
        EXPECT_LT(Vector3::Distance(camera->LookPoint(), framed), 1.5f) << "it starts at what the finisher framed";
        int frames = 0;
        while (camera->GlidingBack() && frames < 600) {
            engine::Transform& t = camera->GetTransform();
            Vector3 before = t.LocalPosition();
            scene.Frames(1);
            ++frames;
            ExpectNear(t.LocalPosition(), before + (camera->TargetPosition() - before) * k);
            // On the frame that ends the glide the position still takes its usual step, but the
            // view's own angles are already in charge, so the aim is no longer checked.
            if (!camera->GlidingBack()) break;
            Vector3 sight = (camera->LookPoint() - t.Position()).Normalized();
            // The dot product of two unit vectors is 1 when they agree; this bound allows about a
            // quarter of a degree.
            EXPECT_GT(Vector3::Dot(t.Forward(), sight), 0.99999f) << "aimed at the look point, frame " << frames;
            // DeltaAngle takes the short way round, so a roll reported as 359.9999 counts as
            // almost none.
            EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, t.LocalEulerAngles().z), 0.0f, 1e-3f) << "no roll";
            float toAim = Vector3::Distance(camera->LookPoint(), aim);
            EXPECT_LT(toAim, lastToAim) << "the look point glides toward the view's aim";
            lastToAim = toAim;
        }
        // 1 % of the way left at 1/15 a frame: about 70 frames.
        EXPECT_GT(frames, 50);
        EXPECT_LT(frames, 90);
        scene.Seconds(3.0f);
        Vector3 angles = camera->GetTransform().LocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(engine::Mathf::DeltaAngle(angles[axis], rest[axis]), 0.0f, 0.05f) << "at rest, axis " << axis;
        Joystick::Value = Vector2::zero;
        camera->ExecutingBoss = false;
    }
}

TEST_F(CameraTest, TheDrawDepthOverrideChangesTheExecuteRecordOnly) {
    engine::GameObject* volume = engine::GameObject::Create("Camera Override");
    // Centred on the hero, the box of side 4 holds him from the start, so he needn't walk into it.
    volume->GetTransform().SetPosition(hero->GetTransform().Position());
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({4, 4, 4});
    volume->AddComponent<CameraOverride>()->zOffset = -14;
    scene.Frames(2);
    EXPECT_FLOAT_EQ(camera->executeLevelOffsets.drawingPosition.z, -14);
    EXPECT_FLOAT_EQ(camera->comboLevelOffsets.drawingPosition.z, -8) << "the other record is left alone";
    camera->ToggleMoveCamera(false);
    // The override replaces the record's z and is not added to it: for a hero at -10 the camera
    // goes to -24.
    EXPECT_NEAR(camera->TargetPosition().z, hero->GetTransform().Position().z - 14, 1e-3f);
}

TEST(CameraRig, APreviewCameraTakesTheInstanceButFramesNoHero) {
    test::HeroWorld scene;
    CameraController* gameplay = scene.MakeCamera();
    scene.MakeHero();
    scene.Frames(1);
    // Made second, so the static instance passes from the gameplay camera to this one.
    CameraController* preview = scene.MakeCamera([](CameraController& c) { c.isSubCamera = true; });
    scene.Frames(1);
    EXPECT_EQ(CameraController::instance.Get(), preview);
    Vector3 at = preview->GetTransform().Position();
    preview->ToggleMoveCamera(true);  // through the stolen instance: nothing to frame, nothing happens
    EXPECT_FALSE(preview->InMoveMode);
    scene.Frames(5);
    ExpectNear(preview->GetTransform().Position(), at);
    // Losing the instance does not cost the gameplay camera its hero.
    EXPECT_NE(gameplay->Target(), nullptr);
}

TEST(CameraRig, SlowMotionIsEnteredOnceAndLeftExactlyAlsoWhenTheSceneGoes) {
    test::HeroWorld scene;
    CameraController* camera = scene.MakeCamera();
    scene.Frames(1);
    // Taken before the slowdown, as the value that must come back at the end.
    const float step = engine::Time::fixedDeltaTime;
    camera->EndMinigame();  // no minigame: nothing to end
    EXPECT_FALSE(camera->MinigameInProgress);
    camera->ApplyTimeScale();
    // The second call must change nothing: scaling twice would give 0.0625 instead of 0.25.
    camera->ApplyTimeScale();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.25f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, step * 0.25f);
    // Destroyed while time is still slowed. Time's settings are global, so without the restore
    // whatever runs next would go at quarter speed.
    engine::Destroy(&camera->GetGameObject());
    scene.Frames(1);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime, step);
}

}  // namespace
