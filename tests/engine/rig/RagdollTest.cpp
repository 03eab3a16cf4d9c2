// Ragdolls built from the rig templates: kinematic bodies that follow the animation, then limp bodies
// that fall, keep their joints and settle; their own pull in place of the world's gravity.

#include "RigFixture.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/Ragdoll.h"

#include <cmath>

using namespace engine;

namespace {

class RagdollTest : public test::RigFixture {
protected:
    void Floor() {
        GameObject* g = GameObject::Create("Floor");
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }
    void Fixed(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += Time::fixedDeltaTime) world.Step(Time::fixedDeltaTime);
    }
    static Vector3 CenterOfMass(const Ragdoll& r) {
        Vector3 sum = Vector3::zero;
        float mass = 0;
        for (const auto& b : r.Bodies()) {
            sum += b.body->WorldCenterOfMass() * b.body->Mass();
            mass += b.body->Mass();
        }
        return sum / mass;
    }
    static float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
};

}  // namespace

TEST_F(RagdollTest, KinematicBodiesFollowTheAnimatedBones) {
    GameObject* fighter = Spawn("Duel Fighter");
    auto* ragdoll = fighter->GetComponent<Ragdoll>();
    ASSERT_TRUE(ragdoll && ragdoll->IsBuilt()) << (ragdoll ? ragdoll->Error() : "no ragdoll");
    EXPECT_EQ(ragdoll->Bodies().size(), RagdollBuilder::HumanoidBodies().size());
    float mass = 0;
    for (const auto& b : ragdoll->Bodies()) {
        ASSERT_TRUE(b.body && b.collider) << b.bone;
        EXPECT_TRUE(b.body->IsKinematic()) << b.bone;
        EXPECT_EQ(b.joint.Get() == nullptr, b.bone == HumanoidRig::kHips) << b.bone;
        mass += b.body->Mass();
    }
    EXPECT_NEAR(mass, 65.0f, 1e-3f) << "the template's total mass is shared out";

    // The walk moves the legs; their bodies go along instead of falling.
    fighter->GetComponent<Animator>()->SetFloat("Speed", 1.0f);
    Fixed(1.3f);
    for (const char* bone : {HumanoidRig::kLowerLegL, HumanoidRig::kLowerArmR, HumanoidRig::kHead}) {
        Rigidbody* body = ragdoll->Body(bone);
        EXPECT_LT((body->Position() - Bone(*fighter, bone).Position()).Magnitude(), 0.02f) << bone;
    }
    EXPECT_GT(Bone(*fighter, HumanoidRig::kHips).Position().y, 0.8f);
}

TEST_F(RagdollTest, ALimpRigFallsKeepsItsJointsAndSettles) {
    Floor();
    GameObject* fighter = Spawn("Duel Fighter", {0, 0, 0}, 30.0f);
    auto* ragdoll = fighter->GetComponent<Ragdoll>();
    ASSERT_TRUE(ragdoll->IsBuilt());
    Fixed(0.5f);
    ragdoll->SetKinematic(false);
    EXPECT_FALSE(fighter->GetComponent<Animator>()->Enabled()) << "the animation lets go of the bones";
    EXPECT_FALSE(fighter->GetComponent<TwoBoneIK>()->Enabled());
    // A push, as a killing blow gives, so it does not simply fold up on the spot.
    ragdoll->Body(HumanoidRig::kSpine)->AddForce({0, 0, -3}, ForceMode::VelocityChange);

    Fixed(1.0f);
    float midFall = Bone(*fighter, HumanoidRig::kHead).Position().y;
    Fixed(4.0f);
    Transform& hips = Bone(*fighter, HumanoidRig::kHips);
    Transform& head = Bone(*fighter, HumanoidRig::kHead);
    EXPECT_LT(hips.Position().y, 0.35f) << "down on the floor";
    EXPECT_LT(head.Position().y, 0.4f);
    EXPECT_LT(head.Position().y, midFall + 0.05f) << "does not bounce back up";
    // Settled: it has gone to sleep and another second moves nothing.
    EXPECT_TRUE(ragdoll->IsResting());
    std::vector<std::pair<Vector3, Quaternion>> before;
    for (const auto& b : ragdoll->Bodies()) before.emplace_back(b.body->Position(), b.body->Rotation());
    Fixed(1.0f);
    for (size_t i = 0; i < ragdoll->Bodies().size(); ++i) {
        const RagdollBody& b = ragdoll->Bodies()[i];
        SCOPED_TRACE(b.bone);
        EXPECT_LT((b.body->Position() - before[i].first).Magnitude(), 0.005f);
        EXPECT_LT(Quaternion::Angle(b.body->Rotation(), before[i].second), 1.0f);
        EXPECT_GT(b.body->Position().y, -0.05f) << "above the floor";
        if (CharacterJoint* j = b.joint.Get()) {
            EXPECT_LT((j->WorldAnchor() - j->ConnectedWorldAnchor()).Magnitude(), 0.03f);
        }
    }
    // A kick wakes it; it slides, and comes to rest again.
    Vector3 hipsBefore = hips.Position();
    ragdoll->Body(HumanoidRig::kHips)->AddForce({4.0f, 0, 0}, ForceMode::VelocityChange);
    Fixed(0.3f);
    EXPECT_FALSE(ragdoll->IsResting());
    EXPECT_GT((hips.Position() - hipsBefore).Magnitude(), 0.05f);
    Fixed(5.0f);
    EXPECT_TRUE(ragdoll->IsResting());
}

TEST_F(RagdollTest, OwnAccelerationReplacesTheWorldsGravity) {
    // Falling from rest for n fixed steps (integrated step by step, velocity first): a dt^2 n(n+1)/2.
    const int n = 20;
    const float dt = Time::fixedDeltaTime;
    auto drop = [&](float a) { return a * dt * dt * n * (n + 1) / 2.0f; };
    struct Case {
        bool gravity;
        Vector3 acceleration;
        float expectedDrop;  // of the centre of mass, metres
    };
    for (Case c : {Case{true, Vector3::zero, drop(9.81f)}, Case{false, {0, -9.81f, 0}, drop(9.81f)},
                   Case{false, {0, -30.0f, 0}, drop(30.0f)}, Case{false, Vector3::zero, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity << ", acceleration " << c.acceleration.y);
        World local;
        GameObject* rig = Instantiate(library.LoadTemplate("templates/rigs/ragdolls/Hero Ragdoll.json"),
                                      Vector3{0, 5, 0}, Quaternion::identity);
        auto* ragdoll = rig->GetComponent<Ragdoll>();
        ASSERT_TRUE(ragdoll && ragdoll->IsBuilt());
        EXPECT_FALSE(ragdoll->IsKinematic());
        // One frame floating first: behaviours take fixed steps from the frame after they start.
        ragdoll->SetUseGravity(false);
        local.Step(dt);
        ragdoll->SetUseGravity(c.gravity);
        ragdoll->acceleration = c.acceleration;
        Vector3 start = CenterOfMass(*ragdoll);
        for (int i = 0; i < n; ++i) local.Step(dt);
        float fell = start.y - CenterOfMass(*ragdoll).y;
        EXPECT_NEAR(fell, c.expectedDrop, 0.05f * c.expectedDrop + 0.01f);
    }
}

// Knees fold only backward, elbows only forward; pushed the wrong way they stop near straight.
TEST_F(RagdollTest, JointsBendOnlyTheWayTheirLimitsAllow) {
    struct Case {
        const char* bone;
        float push;      // angular velocity about the character's right, rad/s
        float minBend;   // signed Euler x of the bone against its parent afterwards, degrees
        float maxBend;
    };
    for (Case c : {Case{HumanoidRig::kLowerLegL, 8.0f, 60.0f, 135.0f}, Case{HumanoidRig::kLowerLegL, -8.0f, -8.0f, 8.0f},
                   Case{HumanoidRig::kLowerArmR, -8.0f, -135.0f, -60.0f}, Case{HumanoidRig::kLowerArmR, 8.0f, -8.0f, 8.0f}}) {
        SCOPED_TRACE(testing::Message() << c.bone << " pushed " << c.push);
        World local;
        GameObject* rig = Instantiate(library.LoadTemplate("templates/rigs/ragdolls/Hero Ragdoll.json"),
                                      Vector3{0, 3, 0}, Quaternion::identity);
        auto* ragdoll = rig->GetComponent<Ragdoll>();
        ragdoll->SetUseGravity(false);
        local.Step(Time::fixedDeltaTime);
        ragdoll->Body(c.bone)->SetAngularVelocity({c.push, 0, 0});
        for (int i = 0; i < 25; ++i) local.Step(Time::fixedDeltaTime);
        float bend = Signed(HumanoidRig::Find(rig->GetTransform(), c.bone)->LocalEulerAngles().x);
        EXPECT_GE(bend, c.minBend);
        EXPECT_LE(bend, c.maxBend);
    }
}

TEST_F(RagdollTest, ACopyOfABuiltRagdollKeepsItsOwnBodies) {
    GameObject* fighter = Spawn("Duel Fighter");
    GameObject* copy = Instantiate(*fighter, Vector3{3, 0, 0}, Quaternion::identity);
    auto* ragdoll = copy->GetComponent<Ragdoll>();
    ASSERT_TRUE(ragdoll->IsBuilt()) << ragdoll->Error();
    for (const auto& b : ragdoll->Bodies()) {
        SCOPED_TRACE(b.bone);
        GameObject& owner = b.body->GetGameObject();
        EXPECT_TRUE(owner.GetTransform().IsChildOf(copy->GetTransform()));
        EXPECT_EQ(owner.GetComponents<Rigidbody>().size(), 1u);
        if (CharacterJoint* j = b.joint.Get()) {
            ASSERT_NE(j->ConnectedBody(), nullptr);
            EXPECT_TRUE(j->ConnectedBody()->GetTransform().IsChildOf(copy->GetTransform())) << "joined inside the copy";
        }
    }
}

TEST_F(RagdollTest, ARigThatDoesNotFitIsRefusedWholeWithTheBoneNamed) {
    struct Case {
        const char* bone;
        bool rename;  // else: give the bone a body of its own first
        const char* error;
    };
    for (Case c : {Case{HumanoidRig::kFootL, true, "no bone \"Foot_L\""}, Case{HumanoidRig::kHead, true, "no bone \"Head\""},
                   Case{HumanoidRig::kUpperArmR, false, "bone \"UpperArm_R\" already has a body"}}) {
        SCOPED_TRACE(c.bone);
        GameObject* rig = Spawn("Hero");
        Transform& bone = Bone(*rig, c.bone);
        if (c.rename)
            bone.GetGameObject().SetName("Lost");
        else
            bone.GetGameObject().AddComponent<Rigidbody>();
        LogCapture log;
        auto* ragdoll = rig->AddComponent<Ragdoll>();
        EXPECT_FALSE(ragdoll->IsBuilt());
        EXPECT_NE(ragdoll->Error().find(c.error), std::string::npos) << ragdoll->Error();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(rig->GetComponentsInChildren<Rigidbody>().size(), c.rename ? 0u : 1u) << "nothing added";
        ragdoll->SetKinematic(false);  // harmless without bodies
    }
}

// Three rigs knocked down on top of one another: held by its joints and pressed by its neighbours, every
// bone of the pile stops jittering, and the whole pile lies still asleep.
TEST_F(RagdollTest, APileOfLimpRigsComesToRestAndSleeps) {
    Floor();
    struct Fall {
        Vector3 at;
        float yaw;
        Vector3 push;  // given to the spine as it goes limp
    };
    std::vector<Ragdoll*> pile;
    const Fall falls[] = {{{0, 0, 0}, 0.0f, {0, 0, -3}}, {{0.3f, 0, -1.2f}, 90.0f, {0, 0, 2.5f}},
                          {{-0.3f, 0, -1.0f}, 200.0f, {1, 0, 1.5f}}};
    for (const Fall& f : falls) pile.push_back(Spawn("Duel Fighter", f.at, f.yaw)->GetComponent<Ragdoll>());
    Fixed(0.5f);
    for (size_t i = 0; i < pile.size(); ++i) {
        pile[i]->SetKinematic(false);
        pile[i]->Body(HumanoidRig::kSpine)->AddForce(falls[i].push, ForceMode::VelocityChange);
    }
    Fixed(8.0f);
    for (size_t i = 0; i < pile.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "rig " << i);
        EXPECT_TRUE(pile[i]->IsResting());
        for (const auto& b : pile[i]->Bodies()) EXPECT_LT(b.body->Position().y, 0.6f) << b.bone << " lies in the pile";
    }
    std::vector<Vector3> before;
    for (Ragdoll* r : pile)
        for (const auto& b : r->Bodies()) before.push_back(b.body->Position());
    Fixed(1.0f);
    size_t k = 0;
    for (Ragdoll* r : pile)
        for (const auto& b : r->Bodies()) EXPECT_LT((b.body->Position() - before[k++]).Magnitude(), 0.005f) << b.bone;
}
