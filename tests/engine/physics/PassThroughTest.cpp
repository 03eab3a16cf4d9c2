#include "PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace test;

namespace {

// Two weightless boxes half inside each other: left alone, they push apart at once.
struct Overlapping {
    Rigidbody* a;
    Rigidbody* b;
    ContactLog* log;
    Overlapping() {
        BoxCollider* boxA = Box("A", {0, 0, 0}, Vector3::one, BodyKind::Dynamic, false, false);
        BoxCollider* boxB = Box("B", {0.5f, 0, 0}, Vector3::one, BodyKind::Dynamic, false, false);
        a = boxA->AttachedRigidbody();
        b = boxB->AttachedRigidbody();
        log = Listen(boxA);
    }
    float Gap() const { return b->Position().x - a->Position().x; }
};

}  // namespace

TEST(PassThrough, BodiesOfOneGroupMeetOnlyOnceTheirStepsAreSpent) {
    struct Case {
        const char* name;
        int groupA, groupB;  // 0: none; 1, 2: two groups
        int stepsApart;      // steps before they first push each other
    };
    for (const Case c : {Case{"one group", 1, 1, 3}, Case{"two groups", 1, 2, 0}, Case{"one grouped", 1, 0, 0},
                         Case{"none", 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        World world;
        Overlapping pair;
        const uint32_t groups[] = {0, PhysicsOf().NewPassThroughGroup(), PhysicsOf().NewPassThroughGroup()};
        pair.a->SetPassThrough(groups[c.groupA], 3);
        pair.b->SetPassThrough(groups[c.groupB], 3);
        for (int step = 0; step < c.stepsApart; ++step) {
            StepPhysics(world);
            EXPECT_NEAR(pair.Gap(), 0.5f, 1e-5f) << "step " << step;
            EXPECT_TRUE(pair.log->collisions.empty()) << "step " << step;
        }
        StepPhysics(world);
        EXPECT_GT(pair.Gap(), 0.5f + 1e-4f);
        EXPECT_FALSE(pair.log->collisions.empty());
        EXPECT_EQ(pair.a->PassThroughGroup(), c.groupA == 0 || c.stepsApart == 0 ? groups[c.groupA] : 0u);
    }
}

TEST(PassThrough, AGroupedBodyStillMeetsEverythingOutsideIt) {
    World world;
    Floor(0.0f);
    SphereCollider* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f, BodyKind::Dynamic);
    ball->AttachedRigidbody()->SetPassThrough(PhysicsOf().NewPassThroughGroup(), 100);
    StepPhysics(world, 30);
    EXPECT_NEAR(ball->AttachedRigidbody()->Position().y, 0.5f, 0.05f);
}

TEST(PassThrough, AGroupSetOutOfTheWorldIsHeldUntilTheBodyEnters) {
    World world;
    Overlapping pair;
    const uint32_t group = PhysicsOf().NewPassThroughGroup();
    pair.a->GetGameObject().SetActive(false);
    pair.a->SetPassThrough(group, 2);
    EXPECT_EQ(pair.a->PassThroughGroup(), group);
    pair.b->SetPassThrough(group, 2);
    pair.a->GetGameObject().SetActive(true);
    StepPhysics(world, 2);
    EXPECT_NEAR(pair.Gap(), 0.5f, 1e-5f);
    StepPhysics(world);
    EXPECT_GT(pair.Gap(), 0.5f + 1e-4f);
}

TEST(PassThrough, EndingAGroupEarlyPairsItsBodiesAtTheNextStep) {
    World world;
    Overlapping pair;
    const uint32_t group = PhysicsOf().NewPassThroughGroup();
    pair.a->SetPassThrough(group, 50);
    pair.b->SetPassThrough(group, 50);
    StepPhysics(world, 2);
    EXPECT_NEAR(pair.Gap(), 0.5f, 1e-5f);
    pair.a->SetPassThrough(0, 0);
    EXPECT_EQ(pair.a->PassThroughGroup(), 0u);
    StepPhysics(world);
    EXPECT_GT(pair.Gap(), 0.5f + 1e-4f);
}

// A group's members are kept apart from everything else while they pass through; what they must still
// meet, they meet whichever of them moves.
TEST(PassThrough, AGroupedBodyMovingMeetsAllButItsOwnGroup) {
    enum class Other { SameGroup, OtherGroup, Ungrouped, Static };
    struct Case {
        const char* name;
        Other other;
        bool meets;
    };
    for (const Case c : {Case{"same group", Other::SameGroup, false}, Case{"another group", Other::OtherGroup, true},
                         Case{"ungrouped body", Other::Ungrouped, true}, Case{"static collider", Other::Static, true}}) {
        SCOPED_TRACE(c.name);
        World world;
        BoxCollider* mover = Box("Mover", {0, 0, 0}, Vector3::one, BodyKind::Dynamic, false, false);
        BoxCollider* other = Box("Other", {3, 0, 0}, Vector3::one,
                                 c.other == Other::Static ? BodyKind::None : BodyKind::Dynamic, false, false);
        ContactLog* log = Listen(mover);
        const uint32_t group = PhysicsOf().NewPassThroughGroup();
        mover->AttachedRigidbody()->SetPassThrough(group, 100);
        if (c.other == Other::SameGroup) other->AttachedRigidbody()->SetPassThrough(group, 100);
        if (c.other == Other::OtherGroup)
            other->AttachedRigidbody()->SetPassThrough(PhysicsOf().NewPassThroughGroup(), 100);
        // Rest a few steps first, so the other one is one the broadphase takes as resting.
        StepPhysics(world, 4);
        mover->AttachedRigidbody()->SetVelocity({5, 0, 0});
        StepPhysics(world, 50);
        EXPECT_EQ(!log->collisions.empty(), c.meets);
        const float otherX = other->GetTransform().Position().x;
        EXPECT_EQ(mover->AttachedRigidbody()->Position().x < otherX - 0.9f, c.meets);
    }
}

// A collider or body made where grouped bodies rest meets them at once, without waiting for them to move
// (a building's rebuilt collider under fragments still passing through each other).
TEST(PassThrough, WhatIsMadeWhereAGroupRestsMeetsItsMembers) {
    enum class Joins { None, Same, Other };
    struct Case {
        const char* name;
        BodyKind kind;
        Joins joins;
        bool meets;
    };
    for (const Case c : {Case{"static collider", BodyKind::None, Joins::None, true},
                         Case{"ungrouped body", BodyKind::Dynamic, Joins::None, true},
                         Case{"body of the same group", BodyKind::Dynamic, Joins::Same, false},
                         Case{"body of another group", BodyKind::Dynamic, Joins::Other, true}}) {
        SCOPED_TRACE(c.name);
        World world;
        BoxCollider* member = Box("Member", {0, 0, 0}, Vector3::one, BodyKind::Dynamic, false, false);
        BoxCollider* neighbour = Box("Neighbour", {0, 3, 0}, Vector3::one, BodyKind::Dynamic, false, false);
        ContactLog* log = Listen(member);
        const uint32_t group = PhysicsOf().NewPassThroughGroup();
        member->AttachedRigidbody()->SetPassThrough(group, 100);
        neighbour->AttachedRigidbody()->SetPassThrough(group, 100);
        StepPhysics(world, 4);
        BoxCollider* made = Box("Made", {0.5f, 0, 0}, Vector3::one, c.kind, false, false);
        if (c.joins != Joins::None)
            made->AttachedRigidbody()->SetPassThrough(c.joins == Joins::Same ? group : PhysicsOf().NewPassThroughGroup(),
                                                      100);
        StepPhysics(world, 2);
        EXPECT_EQ(!log->collisions.empty(), c.meets);
        EXPECT_EQ(member->AttachedRigidbody()->Position().x < -1e-4f, c.meets);
    }
}

TEST(PassThrough, QueriesSeeGroupedBodies) {
    World world;
    Overlapping pair;
    const uint32_t group = PhysicsOf().NewPassThroughGroup();
    pair.a->SetPassThrough(group, 100);
    pair.b->SetPassThrough(group, 100);
    pair.a->SetVelocity({0, 0, 20});  // moved on in its group, so its bounds are the group's own
    StepPhysics(world, 5);
    const Vector3 at = pair.a->Position();
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf().Raycast(at + Vector3{0, 5, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.GetCollider()->AttachedRigidbody(), pair.a);
    EXPECT_EQ(PhysicsOf().RaycastAll(Ray(at + Vector3{-5, 0, 0}, Vector3::right)).size(), 1u);
    const std::vector<Collider*> near = PhysicsOf().OverlapSphere(at, 0.1f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->AttachedRigidbody(), pair.a);
    RaycastHit swept[4];
    ASSERT_EQ(PhysicsOf().CapsuleCast(at + Vector3{0, 5, -0.1f}, at + Vector3{0, 5, 0.1f}, 0.2f, Vector3::down, swept),
              1);
    EXPECT_EQ(swept[0].GetCollider()->AttachedRigidbody(), pair.a);
}

// Bodies leave the world while their group is still passing through, one by one and all at once.
TEST(PassThrough, MembersLeavingMidGroupLeaveTheRestWorking) {
    World world;
    Floor(0.0f);
    const uint32_t group = PhysicsOf().NewPassThroughGroup();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(Box("Piece", {0.3f * float(i), 2.0f, 0}, Vector3::one, BodyKind::Dynamic)->AttachedRigidbody());
        bodies.back()->SetPassThrough(group, 200);
    }
    StepPhysics(world, 3);
    Destroy(&bodies[0]->GetGameObject());
    bodies[1]->GetGameObject().SetActive(false);
    StepPhysics(world, 60);
    for (Rigidbody* b : {bodies[2], bodies[3]}) EXPECT_NEAR(b->Position().y, 0.5f, 0.05f);
    bodies[1]->GetGameObject().SetActive(true);  // back in its group, still passing through the others
    StepPhysics(world, 60);
    for (Rigidbody* b : {bodies[1], bodies[2], bodies[3]}) EXPECT_NEAR(b->Position().y, 0.5f, 0.05f);
    Destroy(&bodies[2]->GetGameObject());
    Destroy(&bodies[3]->GetGameObject());
    bodies[1]->SetPassThrough(0, 0);
    StepPhysics(world, 5);
    EXPECT_NEAR(bodies[1]->Position().y, 0.5f, 0.05f);
}

// Once a world has had a group its broadphase pairs moved bodies in one pass per step: what meets what,
// and when, stays as in a world that never had one.
TEST(PassThrough, AWorldThatHadAGroupMeetsThingsAsBefore) {
    struct Outcome {
        std::vector<std::string> journal;
        Vector3 ball, pushed, thrown;
    };
    auto play = [](bool hadGroup) {
        World world;
        ContactJournal().clear();
        Floor(0.0f);
        // The same two pieces either way, far off; only whether they were ever grouped differs.
        const uint32_t group = PhysicsOf().NewPassThroughGroup();
        for (float x : {30.0f, 31.5f}) {
            Rigidbody* piece = Box("Piece", {x, 0.5f, 30.0f}, Vector3::one, BodyKind::Dynamic)->AttachedRigidbody();
            if (hadGroup) piece->SetPassThrough(group, 2);
        }
        StepPhysics(world, 3);
        SphereCollider* ball = Sphere("Ball", {0, 3, 0}, 0.5f, BodyKind::Dynamic);
        BoxCollider* pushed = Box("Pushed", {5, 0.5f, 0}, Vector3::one, BodyKind::Dynamic);
        BoxCollider* thrown = Box("Thrown", {2, 0.5f, 0}, Vector3::one, BodyKind::Dynamic);
        BoxCollider* zone = Box("Zone", {0, 0.5f, 8}, {2, 1, 2}, BodyKind::None, true);
        Listen(ball);
        Listen(pushed);
        Listen(zone);
        StepPhysics(world, 20);
        thrown->AttachedRigidbody()->SetVelocity({8, 0, 0});
        StepPhysics(world, 20);
        ball->GetTransform().SetPosition({0, 0.5f, 8});  // moved between steps into the trigger
        StepPhysics(world, 3);
        return Outcome{ContactJournal(), ball->AttachedRigidbody()->Position(), pushed->AttachedRigidbody()->Position(),
                       thrown->AttachedRigidbody()->Position()};
    };
    const Outcome before = play(false), after = play(true);
    EXPECT_EQ(after.journal, before.journal);
    for (auto [a, b] : {std::pair{after.ball, before.ball}, {after.pushed, before.pushed}, {after.thrown, before.thrown}})
        EXPECT_LT((a - b).Magnitude(), 1e-4f);
    EXPECT_NEAR(before.ball.y, 0.5f, 0.05f);
    EXPECT_GT(before.pushed.x, 5.2f);
    EXPECT_NE(std::find(before.journal.begin(), before.journal.end(), "Zone.TriggerEnter(Ball)"), before.journal.end());
}

// A body arriving wakes what sleeps around it, but not the bodies of its own group, which pass through it.
TEST(PassThrough, AnArrivingMemberWakesAllButItsOwnGroup) {
    World world;
    Floor(0.0f);
    const uint32_t group = PhysicsOf().NewPassThroughGroup();
    Rigidbody* member = Box("Member", {0, 0.5f, 0}, Vector3::one, BodyKind::Dynamic)->AttachedRigidbody();
    Rigidbody* outsider = Box("Outsider", {1.2f, 0.5f, 0}, Vector3::one, BodyKind::Dynamic)->AttachedRigidbody();
    member->SetPassThrough(group, 200);
    StepPhysics(world, 2);
    member->Sleep();
    outsider->Sleep();
    StepPhysics(world);
    ASSERT_TRUE(member->IsSleeping());
    ASSERT_TRUE(outsider->IsSleeping());
    BoxCollider* arriving = Box("Arriving", {0.6f, 0.5f, 0}, {0.3f, 1, 1}, BodyKind::Dynamic);
    arriving->AttachedRigidbody()->SetPassThrough(group, 200);
    StepPhysics(world);
    EXPECT_TRUE(member->IsSleeping());
    EXPECT_FALSE(outsider->IsSleeping());
}

// A building's collider chunks rebuilt under fragments still passing through each other: the new chunk
// meets the fragments resting in it on the next step.
TEST(PassThrough, AChunkRebuiltUnderRestingMembersMeetsThem) {
    World world;
    auto tile = [](float y) {
        auto mesh = std::make_shared<PhysicsMesh>();
        mesh->positions = {{-1, y, -1}, {-1, y, 1}, {1, y, 1}, {1, y, -1}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        return mesh;
    };
    auto* building = Place("Building", {0, 0, 0})->AddComponent<MeshCollider>();
    building->SetMeshChunks({tile(-3.0f)});
    Overlapping pair;
    const uint32_t group = PhysicsOf().NewPassThroughGroup();
    pair.a->SetPassThrough(group, 100);
    pair.b->SetPassThrough(group, 100);
    StepPhysics(world, 3);
    ASSERT_TRUE(pair.log->collisions.empty());
    building->SetMeshChunks({tile(-0.2f)});  // now through the middle of both boxes
    StepPhysics(world, 2);
    EXPECT_FALSE(pair.log->collisions.empty());
}
