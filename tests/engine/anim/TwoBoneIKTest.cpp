/*
 * Builds a small arm of plain transforms, moves its target and checks where the hand ends up in
 * world space. The solver works during World::Step, so a target has to be set before the step and
 * the pose read after it.
 */
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Arm {
    Transform* shoulder;
    Transform* elbow;
    Transform* hand;
    Transform* target;
    TwoBoneIK* ik;
};

// A 0.3 m upper arm and 0.25 m forearm hanging down from the origin.
Arm MakeArm() {
    GameObject* body = GameObject::Create("Body");
    Transform* shoulder = &GameObject::Create("Shoulder", &body->GetTransform())->GetTransform();
    Transform* elbow = &GameObject::Create("Elbow", shoulder)->GetTransform();
    // The small forward offset makes the upper bone sqrt(0.3² + 0.02²) = 0.3007 long, the length
    // the first test expects to be kept.
    elbow->SetLocalPosition({0, -0.3f, 0.02f});
    Transform* hand = &GameObject::Create("Hand", elbow)->GetTransform();
    hand->SetLocalPosition({0, -0.25f, 0});
    Transform* target = &GameObject::Create("Target")->GetTransform();
    auto* ik = body->AddComponent<TwoBoneIK>();
    ik->upper = shoulder;
    ik->lower = elbow;
    ik->end = hand;
    ik->target = target;
    return {shoulder, elbow, hand, target, ik};
}
}  // namespace

TEST(TwoBoneIK, ReachesReachableTargetsWithinACentimetre) {
    World world;
    Arm arm = MakeArm();
    // The goals lie 0.14 to 0.5 from the shoulder, inside the arm's reach of about 0.55. Each
    // solve starts from the pose the one before it left.
    for (Vector3 goal : {Vector3{0.3f, -0.2f, 0.1f}, Vector3{0, 0, 0.5f}, Vector3{-0.2f, 0.3f, 0.2f}, Vector3{0.1f, -0.1f, 0}}) {
        arm.target->SetPosition(goal);
        world.Step(1.0f / 60);
        EXPECT_LT((arm.hand->Position() - goal).Magnitude(), 0.01f) << goal.x << "," << goal.y << "," << goal.z;
        // Bone lengths never stretch.
        EXPECT_NEAR((arm.elbow->Position() - arm.shoulder->Position()).Magnitude(), 0.3007f, 1e-3f);
    }
}

TEST(TwoBoneIK, OutOfReachPointsTheStraightArmAndOffLeavesThePose) {
    World world;
    Arm arm = MakeArm();
    arm.target->SetPosition({2, 0, 0});
    world.Step(1.0f / 60);
    Vector3 dir = (arm.hand->Position() - arm.shoulder->Position()).Normalized();
    // A dot product above 0.99 means the arm points within about 8 degrees of the target.
    EXPECT_GT(Vector3::Dot(dir, Vector3::right), 0.99f);
    arm.ik->SetEnabled(false);
    Vector3 before = arm.hand->Position();
    // This goal is within reach, so a solver still running would visibly move the hand.
    arm.target->SetPosition({0, 0, 0.5f});
    world.Step(1.0f / 60);
    EXPECT_LT((arm.hand->Position() - before).Magnitude(), 1e-5f);
}
