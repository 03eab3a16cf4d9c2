// The duel camera's framing: the projection maths on known cases, the margins and the zoom, the glide,
// the recoil, and targets that are gone; and the extra pitch kick of the duel scene.

#include "game/Scripts/_PVP/CameraController.h"
#include "game/Scripts/_PVP/Lenscourt.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kEps = 1e-4f;
const float kHalf60 = 30.0f * engine::Mathf::PI / 180.0f;

TEST(LenscourtFraming, ProjectionHitsOfOneTarget) {
    // The target lies 3 from the plane at 13, so the view cone reaches 3 * 0.577 = 1.732 to each
    // side of it there: 2.732 and -0.732 around x = 1. TOP_BOTTOM does the same around y = 2.
    ProjectionHits lr = Lenscourt::TargetProjectionHits({1, 2, 10}, Lenscourt::ProjectionEdgeHits::LEFT_RIGHT, 13, kHalf60);
    EXPECT_NEAR(lr.Max, 1 + 3 * std::tan(kHalf60), kEps);
    EXPECT_NEAR(lr.Min, 1 - 3 * std::tan(kHalf60), kEps);
    ProjectionHits tb = Lenscourt::TargetProjectionHits({1, 2, 10}, Lenscourt::ProjectionEdgeHits::TOP_BOTTOM, 13, kHalf60);
    EXPECT_NEAR(tb.Max, 2 + 3 * std::tan(kHalf60), kEps);
    EXPECT_NEAR(tb.Min, 2 - 3 * std::tan(kHalf60), kEps);
    ProjectionHits padded = tb.AddPadding(0.5f, 0.25f);
    EXPECT_NEAR(padded.Max, tb.Max + 0.5f, kEps);
    EXPECT_NEAR(padded.Min, tb.Min - 0.25f, kEps);
    // The inverse of the projection: half the span, 1.732, over the tangent 0.577 gives back the
    // distance 3 that the hits were made from.
    EXPECT_NEAR(Lenscourt::RequiredCameraPerpedicularDistanceFromProjectionPlane(lr, kHalf60), 3.0f, kEps);
}

TEST(LenscourtFraming, PosesOfKnownTargetSets) {
    const float h = kHalf60;  // aspect 1: both half angles are 30 degrees
    struct Case {
        const char* name;
        std::vector<Vector3> targets;
        CameraSettings margins;
        float multiplier;
        Vector3 pose;
    };
    CameraSettings none;
    CameraSettings wide;
    wide.PaddingLeft = wide.PaddingRight = 1.0f;
    CameraSettings lifted;
    lifted.PaddingUp = 2.0f;
    // Where z is written out, it is the plane at 13 minus the distance at which the padded hits
    // fill the view. Targets at x -2 and 2 reach 2 + 1.732 = 3.732 outwards, 3.732 / 0.577 =
    // 6.464, so z is 6.536. A margin on one side also shifts the centre: 2 on top puts the hits at
    // 3.732 and -1.732, hence y = 1 and a half span of 2.732, the same as 1 on both sides.
    const Case cases[] = {
        {"one target: the pose is the target itself", {{0, 0, 10}}, none, 1.0f, {0, 0, 10}},
        {"two targets on the edges", {{-2, 0, 10}, {2, 0, 10}}, none, 1.0f, {0, 0, 13 - (2 / std::tan(h) + 3)}},
        {"side margins move the pose back", {{0, 0, 10}}, wide, 1.0f, {0, 0, 13 - (3 * std::tan(h) + 1) / std::tan(h)}},
        {"the zoom halves the margins", {{0, 0, 10}}, wide, 0.5f, {0, 0, 13 - (3 * std::tan(h) + 0.5f) / std::tan(h)}},
        {"a top margin lifts and backs off", {{0, 0, 10}}, lifted, 1.0f, {0, 1, 13 - (3 * std::tan(h) + 1) / std::tan(h)}},
        {"the nearer target sets the plane", {{0, 0, 4}, {0, 0, 10}}, none, 1.0f, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PositionAndRotation pose = Lenscourt::Frame(c.targets, Quaternion::identity, 60, 1, c.margins, c.multiplier);
        EXPECT_NEAR(pose.Position.x, c.pose.x, kEps);
        EXPECT_NEAR(pose.Position.y, c.pose.y, kEps);
        EXPECT_NEAR(pose.Position.z, c.pose.z, kEps);
    }
}

TEST(LenscourtFraming, TheBaseRotationTurnsTheWholeFraming) {
    Quaternion turn = Quaternion::Euler({0, 90, 0});
    // Targets and base rotation share one yaw, so along the camera's own axes this is the
    // two-target case again; measuring along world axes would miss the expected pose.
    PositionAndRotation pose = Lenscourt::Frame({turn * Vector3{-2, 0, 10}, turn * Vector3{2, 0, 10}}, turn, 60, 1, {}, 1);
    Vector3 expected = turn * Vector3{0, 0, 13 - (2 / std::tan(kHalf60) + 3)};
    EXPECT_NEAR((pose.Position - expected).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(pose.Rotation, turn), 0.0f, 1e-3f);
}

TEST(LenscourtFraming, TheGlideIsTheCriticallyDampedStep) {
    for (float dt : {1.0f / 60, 0.1f, 1.0f}) {
        SCOPED_TRACE(dt);
        // For a start at rest, k is the share of the distance left after dt, the polynomial
        // standing in for e to the x. With dt = 0.1, x is 1.053 and k is 0.718, so 10 becomes
        // 7.18; with dt = 1 there is still 0.34 left, so even a long frame stays short of the
        // target.
        float x = 2 * dt / 0.19f;
        float k = (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
        Vector3 p = Lenscourt::SmoothToward({10, 0, 0}, {0, 0, 0}, 0.19f, dt);
        EXPECT_NEAR(p.x, 10 * k, kEps);
        EXPECT_LT(p.x, 10.0f);
        EXPECT_GT(p.x, 0.0f) << "never overshoots";
    }
}

class LenscourtTest : public ::testing::Test {
  protected:
    LenscourtTest() {
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->AddComponent<engine::Camera>()->SetAspect(1.0f);
        camera = cam->AddComponent<Lenscourt>();
        camera->recoilAmount = 5.0f;
        camera->recoilDecaySpeed = 50.0f;
        // By the glide formula above, a 1/60 s frame leaves about 0.00004 of the way, so a move of
        // 6.5 ends some 0.00025 short, inside the 1e-3 the position checks allow.
        camera->cameraSettings.MoveSmoothTime = 0.0001f;  // lands on the pose in one frame
        camera->Awake();
        a = engine::GameObject::Create("A");
        b = engine::GameObject::Create("B");
        a->GetTransform().SetPosition({-2, 0, 10});
        b->GetTransform().SetPosition({2, 0, 10});
    }
    void Frame() { world.Step(1.0f / 60.0f); }

    engine::World world;
    Lenscourt* camera = nullptr;
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
};

TEST_F(LenscourtTest, FramesItsTargetsAndSkipsOnesThatAreGone) {
    camera->AddTarget(a);
    camera->AddTarget(b);
    Frame();
    EXPECT_NEAR(camera->GetTransform().Position().z, 13 - (2 / std::tan(kHalf60) + 3), 1e-3f);

    // Destroyed without being removed: it is not read, the other one is framed alone.
    engine::Destroy(a);
    Frame();
    // The destroy is carried out by a frame, so a second one is run to settle on b alone. A lone
    // target without margins is its own pose, hence x = 2 and z = 10.
    Frame();
    EXPECT_EQ(camera->Targets().size(), 1u);
    EXPECT_NEAR(camera->GetTransform().Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(camera->GetTransform().Position().z, 10.0f, 1e-3f);

    // With none left the camera stays where it is.
    engine::Destroy(b);
    Frame();
    Vector3 last = camera->GetTransform().Position();
    // A frame with a target would take 50 / 60 = 0.83 off the kick, so the exact 5 below shows
    // that neither the pose nor the decay runs once no target is left.
    camera->SetRecoil();
    Frame();
    EXPECT_EQ(camera->GetTransform().Position(), last);
    EXPECT_EQ(camera->RecoilAngle(), 5.0f) << "frozen, the recoil included";
}

TEST_F(LenscourtTest, RemoveTakesTheFirstOccurrenceAndTogglesSwitchMarginsAndZoom) {
    camera->AddTarget(a);
    camera->AddTarget(a);
    camera->RemoveTarget(a);
    EXPECT_EQ(camera->Targets().size(), 1u) << "no duplicate check, one removal";
    camera->RemoveTarget(b);
    EXPECT_EQ(camera->Targets().size(), 1u);

    camera->executionCameraSettings.PaddingUp = 7.0f;
    camera->ToggleExecution(true);
    EXPECT_EQ(camera->ActiveSettings().PaddingUp, 7.0f);
    camera->ToggleExecution(false);
    EXPECT_EQ(camera->ActiveSettings().PaddingUp, 0.0f);
    camera->ToggleZoom(true);
    EXPECT_EQ(camera->PaddingMultiplier(), camera->ZoomInPaddingMultiplier);
    camera->ToggleZoom(false);
    EXPECT_EQ(camera->PaddingMultiplier(), 1.0f);
}

TEST_F(LenscourtTest, ARecoilTiltsThePitchUpAndSettlesInATenthOfASecond) {
    camera->AddTarget(a);
    camera->SetRecoil();
    Frame();
    // Euler angles come back in 0 to 360, so 5 degrees up reads as 355. The full 5 is still there
    // after a whole frame, so the kick is applied before it decays.
    float pitch = camera->GetTransform().LocalEulerAngles().x;
    EXPECT_NEAR(pitch, 355.0f, 1e-2f) << "5 degrees up";
    // Each frame takes 0.83 off, so seven frames in all use up the 5 degrees. The last step may
    // pass zero by less than the 1 degree allowed; one more frame then leaves the angle at exactly
    // 0.
    for (int i = 0; i < 6; ++i) Frame();
    float settled = camera->GetTransform().LocalEulerAngles().x;
    if (settled > 180.0f) settled -= 360.0f;
    EXPECT_NEAR(settled, 0.0f, 1.0f);
    EXPECT_LE(camera->RecoilAngle(), 0.0f);
    Frame();
    EXPECT_EQ(camera->RecoilAngle(), 0.0f);
}

}  // namespace

namespace {

TEST(DuelCameraController, TheKickAddsUpAndDecaysAtTwoHundredDegreesASecond) {
    engine::World world;
    auto* kick = engine::GameObject::Create("Rig")->AddComponent<Duel::CameraController>();
    kick->recoilAmount = 10.0f;
    world.Step(0.01f);
    EXPECT_NEAR(kick->GetTransform().LocalEulerAngles().x, 0.0f, 1e-4f) << "nothing before a kick";
    kick->SetRecoil();
    // The step adds the whole current angle to the pitch, then takes 200 * 0.01 = 2 off it. The
    // next step adds the remaining 8 on top, giving 18, where the framing camera's tilt goes back
    // to level.
    world.Step(0.01f);
    EXPECT_NEAR(kick->GetTransform().LocalEulerAngles().x, 10.0f, 1e-3f);
    EXPECT_NEAR(kick->RecoilAngle(), 8.0f, 1e-4f);
    world.Step(0.01f);
    EXPECT_NEAR(kick->GetTransform().LocalEulerAngles().x, 18.0f, 1e-3f) << "the angle is not given back";
    EXPECT_EQ(Duel::CameraController::instance.Get(), kick);
}

}  // namespace
