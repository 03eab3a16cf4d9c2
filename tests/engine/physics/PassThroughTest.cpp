#include "PhysicsScene.h"

#include "engine/core/GameObject.h"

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
