#include "PhysicsScene.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace test;

namespace {

struct Chain {
    std::vector<Rigidbody*> bones;
    std::vector<CharacterJoint*> joints;
};

// A ragdoll stand-in: capsule bones lying along x, each jointed to the one before at their shared end.
Chain MakeChain(int count, const Vector3& start, float boneLength) {
    Chain chain;
    for (int i = 0; i < count; ++i) {
        Vector3 at = start + Vector3{boneLength * (i + 0.5f), 0, 0};
        GameObject* g = Place("Bone" + std::to_string(i), at);
        auto* capsule = g->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(0.12f);
        capsule->SetHeight(boneLength);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(3.0f);
        rb->SetDetectionMode(CollisionDetectionMode::Continuous);
        if (i > 0) {
            auto* joint = g->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(chain.bones.back());
            joint->SetAnchor({-boneLength * 0.5f, 0, 0});
            joint->SetAxis(Vector3::right);
            joint->SetSwingAxis(Vector3::up);
            joint->SetTwistLimits(-20, 20);
            joint->SetSwingLimits(60, 60);
            chain.joints.push_back(joint);
        }
        chain.bones.push_back(rb);
    }
    return chain;
}

}  // namespace

TEST(Joints, RagdollChainFallsAndRestsAtNormalAndSlowTime) {
    const float baseStep = 0.02f;
    for (float factor : {1.0f, 0.2f}) {
        World world;
        // Slow motion as the game does it: both the time scale and the step length.
        Time::timeScale = factor;
        Time::fixedDeltaTime = baseStep * factor;
        Floor(0.0f);
        Chain chain = MakeChain(6, {-1.5f, 3.0f, 0.0f}, 0.5f);
        // A push so the chain lands crooked and its joints work.
        chain.bones[0]->AddForce({0, 0, 3}, ForceMode::VelocityChange);
        chain.bones[5]->AddForce({0, 2, -3}, ForceMode::VelocityChange);
        float lowest = 10.0f, fastest = 0.0f, widest = 0.0f;
        const float gameSeconds = 5.0f;
        int frames = static_cast<int>(gameSeconds / factor * 60.0f);
        for (int f = 0; f < frames; ++f) {
            world.Step(1.0f / 60.0f);
            for (Rigidbody* rb : chain.bones) {
                lowest = Mathf::Min(lowest, rb->Position().y);
                fastest = Mathf::Max(fastest, rb->Velocity().Magnitude());
            }
            for (CharacterJoint* j : chain.joints)
                widest = Mathf::Max(widest, Vector3::Distance(j->WorldAnchor(), j->ConnectedWorldAnchor()));
        }
        SCOPED_TRACE(factor);
        ASSERT_TRUE(chain.joints.front()->IsBuilt());
        // Never through the floor: at the hardest landing a bone sinks less than half its radius.
        EXPECT_GT(lowest, 0.12f - 0.06f);
        // No explosion: nothing faster than the fall from 3 m (7.7 m/s) plus the push, and the joints
        // give a little at the hardest landing only.
        EXPECT_LT(fastest, 10.0f);
        EXPECT_LT(widest, 0.1f);
        for (CharacterJoint* j : chain.joints)
            EXPECT_LT(Vector3::Distance(j->WorldAnchor(), j->ConnectedWorldAnchor()), 0.01f) << j->Name();
        // At rest on the floor.
        for (Rigidbody* rb : chain.bones) {
            EXPECT_LT(rb->Velocity().Magnitude(), 0.05f) << rb->Name();
            EXPECT_LT(rb->Position().y, 0.4f) << rb->Name();
            EXPECT_TRUE(IsFinite(rb->GetTransform().Position()));
        }
    }
}

TEST(Joints, BonesStayKinematicUntilDeathThenFallJointed) {
    World world;
    Floor(0.0f);
    Chain chain = MakeChain(3, {0, 2, 0}, 0.5f);
    for (Rigidbody* rb : chain.bones) rb->SetKinematic(true);
    // Animated: the whole rig moves by its transforms.
    for (int i = 0; i < 10; ++i) {
        for (Rigidbody* rb : chain.bones) rb->GetTransform().Translate({0.01f, 0, 0}, Space::World);
        StepPhysics(world);
    }
    EXPECT_NEAR(chain.bones[0]->Position().y, 2.0f, 1e-5f);
    for (Rigidbody* rb : chain.bones) rb->SetKinematic(false);
    StepPhysics(world, 100);
    for (Rigidbody* rb : chain.bones) EXPECT_LT(rb->Position().y, 0.4f);
    for (CharacterJoint* j : chain.joints)
        EXPECT_LT(Vector3::Distance(j->WorldAnchor(), j->ConnectedWorldAnchor()), 0.05f);
}

TEST(Joints, HingeLimitsHoldInTheirDirection) {
    // A weight on an arm pinned to the world at the origin, free to turn about forward. A positive
    // turn about forward lifts +x toward +y, so gravity pulls the arm toward negative angles.
    struct Case {
        bool limited;
        float min, max;
        float restAngle;
    };
    for (auto c : {Case{true, -30, 30, -30}, Case{true, 0, 45, 0}, Case{true, -45, -10, -45},
                   Case{false, 0, 0, -90}}) {
        World world;
        GameObject* arm = Place("Arm", {1, 0, 0});
        arm->AddComponent<SphereCollider>()->SetRadius(0.2f);
        auto* rb = arm->AddComponent<Rigidbody>();
        rb->SetAngularDrag(2.0f);
        rb->SetDrag(1.0f);
        auto* hinge = arm->AddComponent<HingeJoint>();
        hinge->SetAnchor({-1, 0, 0});
        hinge->SetAxis(Vector3::forward);
        hinge->SetLimits(c.min, c.max);
        hinge->SetUseLimits(c.limited);
        StepPhysics(world, 400);
        SCOPED_TRACE(c.restAngle);
        EXPECT_NEAR(hinge->Angle(), c.restAngle, 4.0f);
        float radians = c.restAngle * Mathf::Deg2Rad;
        EXPECT_NEAR(rb->Position().x, std::cos(radians), 0.08f);
        EXPECT_NEAR(rb->Position().y, std::sin(radians), 0.08f);
        EXPECT_NEAR(Vector3::Distance(hinge->WorldAnchor(), Vector3::zero), 0.0f, 0.02f);
    }
}

TEST(Joints, WaitForTheirBodiesAndRebuildWhenTheyReturn) {
    World world;
    GameObject* a = Place("A", {0, 0, 0});
    a->AddComponent<SphereCollider>();
    Rigidbody* ra = a->AddComponent<Rigidbody>();
    ra->SetKinematic(true);
    GameObject* b = Place("B", {1, 0, 0});
    b->AddComponent<SphereCollider>();
    auto* joint = b->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(ra);
    joint->SetAnchor({-0.5f, 0, 0});
    StepPhysics(world);
    EXPECT_FALSE(joint->IsBuilt());  // no body of its own yet
    Rigidbody* rb = b->AddComponent<Rigidbody>();
    StepPhysics(world);
    EXPECT_TRUE(joint->IsBuilt());
    a->SetActive(false);
    EXPECT_FALSE(joint->IsBuilt());
    rb->SetUseGravity(false);
    a->SetActive(true);
    StepPhysics(world);
    EXPECT_TRUE(joint->IsBuilt());
    // Rebuilt from the frames it was first made with, not from where the bodies are now.
    EXPECT_LT(Vector3::Distance(joint->WorldAnchor(), Vector3{0.5f, 0, 0}), 0.02f);
}
