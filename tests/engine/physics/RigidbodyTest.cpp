/*
 * Tests how a Rigidbody answers forces, gravity, constraints, sleeping, and moves made through its
 * transform, by comparing the result with values from closed formulas. Most tests place a body in
 * a fresh world, change it and advance with StepPhysics, whose fixed step the formulas take to be
 * kStep. Pose data flows both ways: a step writes the body's pose to its transform, and a
 * transform moved from outside is read back into the body. Several tests check that these two
 * directions are not confused. Bad input must leave the previous state intact.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using namespace test;

namespace {

// Seconds per physics step. The expected values hold only while this equals the fixed step that
// StepPhysics advances by.
constexpr float kStep = 0.02f;

// A body with no damping, so that speed changes only through what a test applies. It also starts
// without gravity: FreezesHoldTheirAxes expects its y speed to be the same after five steps.
Rigidbody* FreeSphere(const Vector3& at, float mass = 2.0f) {
    SphereCollider* s = Sphere("Ball", at, 0.5f, BodyKind::Dynamic, false, false);
    Rigidbody* rb = s->AttachedRigidbody();
    rb->SetMass(mass);
    rb->SetDrag(0.0f);
    rb->SetAngularDrag(0.0f);
    return rb;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Rigidbody, ForceModesOnAKnownMass) {
    // Mass 2, one 0.02 s step, force (4, 0, 0).
    struct Case {
        ForceMode mode;
        float expectedSpeed;
    };
    // Force and Impulse are divided by the mass, Acceleration and VelocityChange are not; Force
    // and Acceleration are multiplied by the step. The four speeds are 0.04, 0.08, 2 and 4.
    for (auto c : {Case{ForceMode::Force, 4.0f / 2.0f * kStep}, Case{ForceMode::Acceleration, 4.0f * kStep},
                   Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        World world;
        Rigidbody* rb = FreeSphere(Vector3::zero);
        rb->AddForce({4.0f, 0.0f, 0.0f}, c.mode);
        StepPhysics(world);
        EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Continuous forces last one step only; impulses were spent at once.
        StepPhysics(world);
        EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Velocity is updated before position, so the first step already moves the body by its
        // full new speed. For Impulse that is 2 * 2 * 0.02 = 0.08 after two steps.
        EXPECT_NEAR(rb->Position().x, c.expectedSpeed * 2.0f * kStep, 1e-4f);
    }
}

TEST(Rigidbody, TorqueModesOnAKnownInertia) {
    // A solid sphere of radius 0.5 and mass 2 has inertia 2/5 m r^2 = 0.2 about every axis.
    struct Case {
        ForceMode mode;
        float expectedSpin;
    };
    // The same pattern with inertia in the place of mass: 0.1, 0.02, 5 and 1 radians per second.
    for (auto c : {Case{ForceMode::Force, 1.0f / 0.2f * kStep}, Case{ForceMode::Acceleration, kStep},
                   Case{ForceMode::Impulse, 1.0f / 0.2f}, Case{ForceMode::VelocityChange, 1.0f}}) {
        World world;
        Rigidbody* rb = FreeSphere(Vector3::zero);
        rb->AddTorque({0.0f, 1.0f, 0.0f}, c.mode);
        StepPhysics(world);
        EXPECT_NEAR(rb->AngularVelocity().y, c.expectedSpin, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, ForceAtPositionAlsoTurns) {
    World world;
    Rigidbody* rb = FreeSphere(Vector3::zero);
    rb->AddForceAtPosition({0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, ForceMode::Impulse);
    StepPhysics(world);
    // The off-centre point does not reduce the push: an impulse of 1 on mass 2 still gives a speed
    // of 0.5, and the spin comes on top.
    EXPECT_NEAR(rb->Velocity().z, 0.5f, 1e-4f);
    Vector3 w = rb->AngularVelocity();
    // The arm of 0.5 turns the impulse of 1 into an angular impulse of 0.5, which over an inertia
    // of 0.2 gives 2.5. The size is checked here and the sign further down, so a failure tells
    // which of them is wrong.
    EXPECT_NEAR(std::abs(w.y), 0.5f / 0.2f, 1e-3f);
    EXPECT_NEAR(w.x, 0.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    // r x F = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0).
    EXPECT_LT(w.y, 0.0f);
}

TEST(Rigidbody, VelocitySetKeepsTheVerticalPartWhenAskedTo) {
    World world;
    SphereCollider* s = Sphere("Ball", {0, 10, 0}, 0.5f, BodyKind::Dynamic);
    Rigidbody* rb = s->AttachedRigidbody();
    rb->SetDrag(0.0f);
    StepPhysics(world, 10);
    float vertical = rb->Velocity().y;
    // Ten steps of gravity give about -1.96, enough to show a lost vertical speed clearly.
    // Stopping here if the ball did not fall keeps the later checks from passing without meaning.
    ASSERT_LT(vertical, -1.0f);
    rb->SetVelocity({3.0f, rb->Velocity().y, -2.0f});
    // The setter's value can be read back at once, before a step has run.
    EXPECT_FLOAT_EQ(rb->Velocity().y, vertical);
    StepPhysics(world);
    EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().z, -2.0f, 1e-5f);
    // Exactly one step of gravity, 0.196, is added to the preserved speed; setting the velocity
    // neither skips that pull nor applies it twice.
    EXPECT_NEAR(rb->Velocity().y, vertical - 9.81f * kStep, 1e-4f);
}

TEST(Rigidbody, GravityPerBodyAndTheGlobalVector) {
    World world;
    Rigidbody* falling = Sphere("Falling", {0, 10, 0}, 0.5f, BodyKind::Dynamic)->AttachedRigidbody();
    Rigidbody* floating = Sphere("Floating", {5, 10, 0}, 0.5f, BodyKind::Dynamic)->AttachedRigidbody();
    falling->SetDrag(0.0f);
    floating->SetUseGravity(false);
    EXPECT_EQ(PhysicsOf().Gravity(), Vector3(0.0f, -9.81f, 0.0f));
    const int n = 10;
    // With n = 10 the drop is 9.81 * 0.0004 * 55, about 0.216, so the falling ball ends near y =
    // 9.784.
    StepPhysics(world, n);
    // Semi-implicit Euler: after n steps the drop is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(falling->Position().y, 10.0f - 9.81f * kStep * kStep * n * (n + 1) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(floating->Position().y, 10.0f);
    EXPECT_EQ(floating->Velocity(), Vector3::zero);
    EXPECT_FALSE(falling->GetTransform().hasChanged);  // its own write-back is not a move

    // A changed global gravity reaches bodies that already exist.
    PhysicsOf().SetGravity({0.0f, 0.0f, 5.0f});
    float vz = falling->Velocity().z;
    StepPhysics(world);
    // One step under the new vector adds 5 * 0.02 = 0.1 along z. The difference is taken so that
    // the check does not depend on the speed before.
    EXPECT_NEAR(falling->Velocity().z - vz, 5.0f * kStep, 1e-4f);
    // Changing the global vector must not switch gravity back on for a body that opted out.
    EXPECT_EQ(floating->Velocity(), Vector3::zero);
}

// A body's own gravity replaces the world's, survives a change of the world's, and like the world's lets a
// body come to rest: it neither pulls nor wakes a sleeping body.
TEST(Rigidbody, OwnGravityReplacesTheWorldsAndLetsABodySleep) {
    World world;
    Floor(0.0f);
    Rigidbody* own = Sphere("Own", {0, 10, 0}, 0.5f, BodyKind::Dynamic)->AttachedRigidbody();
    own->SetDrag(0.0f);
    own->SetOwnGravity(Vector3(0.0f, -20.0f, 0.0f));
    const int n = 10;
    StepPhysics(world, n);
    // The drop is 20 * 0.0004 * 55 = 0.44. The world's gravity would give 0.216, and both added
    // together about 0.656, so the three outcomes are easy to tell apart.
    EXPECT_NEAR(own->Position().y, 10.0f - 20.0f * kStep * kStep * n * (n + 1) / 2.0f, 1e-4f);
    PhysicsOf().SetGravity({0.0f, 0.0f, 5.0f});
    float vy = own->Velocity().y;
    StepPhysics(world);
    EXPECT_NEAR(own->Velocity().y - vy, -20.0f * kStep, 1e-4f);
    EXPECT_NEAR(own->Velocity().z, 0.0f, 1e-6f) << "the world's gravity does not reach it";
    own->SetUseGravity(false);
    vy = own->Velocity().y;
    StepPhysics(world);
    EXPECT_NEAR(own->Velocity().y - vy, -20.0f * kStep, 1e-4f) << "its own pulls whether or not the world's is on";
    // An empty optional removes the body's own gravity. SetUseGravity is still false from above,
    // so nothing pulls during the next step and the speed must not change.
    own->SetOwnGravity(std::nullopt);
    vy = own->Velocity().y;
    StepPhysics(world);
    EXPECT_FLOAT_EQ(own->Velocity().y, vy) << "none at all";
    own->SetUseGravity(true);
    StepPhysics(world);
    // The z speed was zero until now, so 0.1 comes from this single step under the world's
    // gravity.
    EXPECT_NEAR(own->Velocity().z, 5.0f * kStep, 1e-4f) << "back to the world's";

    PhysicsOf().SetGravity({0.0f, -9.81f, 0.0f});
    own->SetOwnGravity(Vector3(0.0f, -20.0f, 0.0f));
    own->SetVelocity(Vector3::zero);  // straight down, or the ball would roll on and on
    // At most 600 steps, 12 simulated seconds, for the fall and for coming to rest. The bound
    // turns a body that never sleeps into a failed assertion instead of an endless loop.
    for (int i = 0; i < 600 && !own->IsSleeping(); ++i) StepPhysics(world);
    ASSERT_TRUE(own->IsSleeping()) << "a body resting under its own gravity falls asleep";
    // Two more seconds check that applying its own gravity at each step does not wake the body
    // again.
    StepPhysics(world, 100);
    EXPECT_TRUE(own->IsSleeping());
}

// Raised thresholds let a body that still turns a little fall asleep; the defaults keep it awake.
TEST(Rigidbody, RaisedSleepThresholdsLetASlowlyTurningBodySleep) {
    World world;
    Rigidbody* slow = FreeSphere({0, 0, 0});
    Rigidbody* eager = FreeSphere({5, 0, 0});
    slow->SetUseGravity(false);
    eager->SetUseGravity(false);
    // Linear speed first, spin second. The spin of 0.5 set below is under this body's limit of 1
    // but over the default one that the other body keeps.
    eager->SetSleepThresholds(0.1f, 1.0f);
    EXPECT_EQ(eager->SleepSpin(), 1.0f);
    // Both bodies get the same spin, and with no angular damping it does not fade, so only the
    // thresholds can make the results differ.
    for (Rigidbody* rb : {slow, eager}) rb->SetAngularVelocity({0.0f, 0.5f, 0.0f});
    StepPhysics(world, 200);  // four seconds, twice what a body needs to be still for
    EXPECT_FALSE(slow->IsSleeping());
    EXPECT_TRUE(eager->IsSleeping());
    LogCapture log;
    eager->SetSleepThresholds(-1.0f, 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sleep thresholds"));
    // A negative value refuses the whole call and leaves the earlier pair in force.
    EXPECT_EQ(eager->SleepSpeed(), 0.1f);
}

TEST(Rigidbody, FreezesHoldTheirAxes) {
    struct Case {
        RigidbodyConstraints freeze;
        Vector3 linearFree;  // 1 where motion is allowed
        Vector3 angularFree;
    };
    using RC = RigidbodyConstraints;
    // The cases cover no freeze, one axis, a mix of position and rotation flags, all rotation, and
    // a raw value that is expected to hold all six.
    for (auto c :
         {Case{RC::None, {1, 1, 1}, {1, 1, 1}}, Case{RC::FreezePositionX, {0, 1, 1}, {1, 1, 1}},
          Case{RC::FreezePositionY | RC::FreezeRotationZ, {1, 0, 1}, {1, 1, 0}},
          Case{RC::FreezeRotation, {1, 1, 1}, {0, 0, 0}}, Case{static_cast<RC>(126), {0, 0, 0}, {0, 0, 0}}}) {
        World world;
        Rigidbody* rb = FreeSphere(Vector3::zero);
        rb->SetConstraints(c.freeze);
        rb->AddForce({1, 1, 1}, ForceMode::VelocityChange);
        rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
        StepPhysics(world, 5);
        SCOPED_TRACE(static_cast<int>(c.freeze));
        // The body is given 1 on every axis, so the vector of free axes is also the expected
        // velocity: 1 where motion is allowed, 0 where it is frozen.
        ExpectNear(rb->Velocity(), c.linearFree, 1e-5f);
        ExpectNear(rb->AngularVelocity(), c.angularFree, 1e-5f);
        // Free axes move 5 * 0.02 = 0.1. Checking the position as well catches an axis that drifts
        // although its velocity reads zero.
        ExpectNear(rb->Position(), c.linearFree * (5 * kStep), 1e-4f);
    }
    World world;
    Rigidbody* rb = FreeSphere(Vector3::zero);
    rb->SetFreezeRotation(true);
    // The boolean shortcut and the flags are two views of one setting, so both getters must agree.
    EXPECT_TRUE(rb->FreezeRotation());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
}

TEST(Rigidbody, KinematicFollowsItsTransformThenFallsWhenMadeDynamic) {
    World world;
    Rigidbody* rb = Sphere("Bone", {0, 5, 0}, 0.5f, BodyKind::Kinematic)->AttachedRigidbody();
    Transform& t = rb->GetTransform();
    StepPhysics(world, 5);
    EXPECT_FLOAT_EQ(t.Position().y, 5.0f);  // gravity does not move a kinematic body
    for (int i = 1; i <= 5; ++i) {
        t.SetPosition({0.1f * i, 5.0f, 0.0f});
        StepPhysics(world);
        EXPECT_NEAR(rb->Position().x, 0.1f * i, 1e-5f);
    }
    // It reports the speed its transform moves it with.
    EXPECT_NEAR(rb->Velocity().x, 0.1f / kStep, 1e-2f);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);  // ignored while kinematic
    rb->SetKinematic(false);
    EXPECT_EQ(rb->Velocity(), Vector3::zero);  // starts at rest, not with the animation's speed
    StepPhysics(world, 10);
    EXPECT_LT(t.Position().y, 5.0f);
    // x is still where the last kinematic move left it. Carrying over the speed of 5 would have
    // taken the body another metre in these ten steps.
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    rb->SetKinematic(true);
    // Read after the switch to kinematic: five more steps must leave the falling speed without
    // effect.
    float y = t.Position().y;
    StepPhysics(world, 5);
    EXPECT_FLOAT_EQ(t.Position().y, y);  // stops where it was
}

TEST(Rigidbody, DynamicBodyMovedByItsTransformKeepsItsVelocity) {
    World world;
    Rigidbody* rb = FreeSphere(Vector3::zero);
    rb->SetVelocity({1, 0, 0});
    StepPhysics(world);
    rb->GetTransform().SetPosition({5, 0, 0});
    // The move is seen at once by queries...
    RaycastHit hit;
    // No step has run since the move. The ray comes straight down at x = 5, far from the body's
    // old place near x = 0.02, so it can hit only if the query takes in the new transform.
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({5, 5, 0}, Vector3::down), hit));
    EXPECT_EQ(hit.GetRigidbody(), rb);
    // ...and by the next step, which carries on from there at the same speed.
    StepPhysics(world);
    EXPECT_NEAR(rb->Position().x, 5.0f + kStep, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
    // A move every frame (a runner) is followed each time and never undone by the write-back.
    for (int i = 0; i < 10; ++i) {
        // Starts from the transform as the last step wrote it and changes z alone, so x must keep
        // advancing by the body's own velocity while z follows the outside moves.
        Vector3 p = rb->GetTransform().Position();
        rb->GetTransform().SetPosition(p + Vector3{0, 0, 0.5f});
        StepPhysics(world);
    }
    EXPECT_NEAR(rb->Position().z, 5.0f, 1e-4f);
    // Eleven steps since the jump to x = 5: the one before the loop and the ten in it, giving
    // 5.22. z gets 10 * 0.5 = 5 from the moves alone.
    EXPECT_NEAR(rb->Position().x, 5.0f + 11 * kStep, 1e-4f);
}

TEST(Rigidbody, ChildBodyKeepsItsOwnPoseUnderAMovingParent) {
    World world;
    Rigidbody* parent = FreeSphere({0, 0, 0});
    parent->SetVelocity({1, 0, 0});
    GameObject* childObject = Place("Child", {0, 3, 0}, &parent->GetTransform());
    childObject->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Rigidbody* child = childObject->AddComponent<Rigidbody>();
    child->SetUseGravity(false);
    StepPhysics(world, 10);
    // The parent's write-back drags the child's transform along; the child puts itself back.
    EXPECT_NEAR(child->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(childObject->GetTransform().Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(parent->Position().x, 10 * kStep, 1e-5f);
}

TEST(Rigidbody, InterpolationShowsABlendAndIsNotTakenForAMove) {
    World world;
    Rigidbody* rb = FreeSphere(Vector3::zero);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({1, 0, 0});
    for (int frame = 0; frame < 30; ++frame) {
        // Frames of 1/60 s are shorter than the physics step, so most of them end between two
        // steps; StepPhysics would not produce those in-between times.
        world.Step(1.0f / 60.0f);
        if (Time::fixedTime == 0.0f) continue;  // nothing to blend before the first step
        // How far the frame time has run past the last step, as a share of one step. After two
        // frames time is 0.0333 and fixedTime 0.02, so alpha is 0.667.
        float alpha = Mathf::Clamp01((Time::time - Time::fixedTime) / Time::fixedDeltaTime);
        // The shown pose trails the body's by the rest of the step: with alpha 0.667 and the body
        // at 0.02, the transform is at 0.0133.
        float expected = rb->Position().x - (1.0f - alpha) * kStep;
        ASSERT_NEAR(rb->GetTransform().Position().x, expected, 1e-4f) << frame;
    }
    // Thirty frames of 1/60 s hold 25 steps; the body moved at its speed through all of them.
    EXPECT_NEAR(rb->Position().x, 25 * kStep, 1e-4f);
    // If a blended pose were read back as an outside move, the body would be pulled back again and
    // again and would fall short of the distance checked above.
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST(Rigidbody, TeleportAndSweepByPose) {
    World world;
    Rigidbody* kinematic = Sphere("K", {0, 0, 0}, 0.5f, BodyKind::Kinematic)->AttachedRigidbody();
    kinematic->SetPosition({3, 0, 0});
    // The transform follows SetPosition at once, without waiting for a step.
    EXPECT_EQ(kinematic->GetTransform().Position(), Vector3(3, 0, 0));
    StepPhysics(world);
    EXPECT_NEAR(kinematic->Velocity().x, 0.0f, 1e-4f);  // a teleport carries no speed
    kinematic->MovePosition({3.2f, 0, 0});
    StepPhysics(world);
    EXPECT_NEAR(kinematic->Position().x, 3.2f, 1e-5f);
    // MovePosition is carried out during the step, so covering 0.2 in 0.02 s reads as a speed of
    // 10, while the jump by 3 above reads as none.
    EXPECT_NEAR(kinematic->Velocity().x, 0.2f / kStep, 1e-2f);  // a sweep does
    kinematic->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(kinematic->Rotation() == Quaternion::Euler(0, 90, 0));
}

TEST(Rigidbody, NonFiniteInputsAreRefusedAndLogged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The text is a fragment that the logged error must contain. Each action receives both a NaN
    // and an infinity and uses the one it needs; lambdas without captures convert to the plain
    // function pointer.
    struct Case {
        const char* what;
        void (*act)(Rigidbody&, float, float);
    };
    const Case cases[] = {
        {"velocity",
         [](Rigidbody& rb, float n, float) {
             rb.SetVelocity({n, 0, 0});
         }},
        {"angular velocity",
         [](Rigidbody& rb, float n, float) {
             rb.SetAngularVelocity({0, n, 0});
         }},
        {"force",
         [](Rigidbody& rb, float, float i) {
             rb.AddForce({0, i, 0});
         }},
        {"torque",
         [](Rigidbody& rb, float, float i) {
             rb.AddTorque({i, 0, 0}, ForceMode::Impulse);
         }},
        {"force position",
         [](Rigidbody& rb, float n, float) {
             rb.AddForceAtPosition({1, 0, 0}, {n, 0, 0});
         }},
        {"position",
         [](Rigidbody& rb, float n, float) {
             rb.SetPosition({0, n, 0});
         }},
        {"position",
         [](Rigidbody& rb, float, float i) {
             rb.MovePosition({i, 0, 0});
         }},
        {"rotation",
         [](Rigidbody& rb, float n, float) {
             rb.SetRotation({0, 0, 0, n});
         }},
        {"mass", [](Rigidbody& rb, float n, float) { rb.SetMass(n); }},
        {"non-finite transform",
         [](Rigidbody& rb, float n, float) {
             // The value enters through the transform and not through a Rigidbody setter, so the
             // body can take it in only when the pose is synchronised. That is why the steps run
             // before the log is examined.
             rb.GetTransform().SetPosition({n, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        World world;
        Rigidbody* rb = FreeSphere({1, 2, 3});
        rb->SetVelocity({1, 0, 0});
        LogCapture log;
        c.act(*rb, nan, inf);
        StepPhysics(world, 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.what)) << c.what;
        EXPECT_TRUE(IsFinite(rb->Position())) << c.what;
        EXPECT_TRUE(IsFinite(rb->Velocity())) << c.what;
        EXPECT_TRUE(IsFinite(rb->GetTransform().Position())) << c.what;
        // The refused call changed nothing: the body goes on from x = 1 at speed 1 and reaches
        // 1.04 after two steps. Finite values alone would also be met by a body that was reset or
        // stopped.
        EXPECT_NEAR(rb->Position().x, 1.0f + 2 * kStep, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(rb->Mass(), 2.0f);
    }
}

TEST(Rigidbody, SettingsHeldWhileOutOfTheWorldAreHandedOver) {
    World world;
    GameObject* g = Place("Late", {0, 0, 0});
    // Deactivated before the components are added, so the body is configured without having
    // entered the world.
    g->SetActive(false);
    g->AddComponent<SphereCollider>();
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 2});
    EXPECT_FALSE(rb->IsInWorld());
    g->SetActive(true);
    EXPECT_TRUE(rb->IsInWorld());
    StepPhysics(world, 5);
    // The velocity set while inactive takes effect on activation: 2 * 5 * 0.02 = 0.2.
    EXPECT_NEAR(rb->Position().z, 2.0f * 5 * kStep, 1e-4f);
    g->SetActive(false);
    EXPECT_NEAR(rb->Velocity().z, 2.0f, 1e-5f);  // kept for the next activation
    // Deactivating takes the body out of the simulation, though the component and its settings
    // live on.
    EXPECT_EQ(PhysicsOf().BodyCount(), 0);
}
