/*
 * Checks when physics takes up changes made to game objects between steps. The tests build bodies
 * in a fresh World, settle them with StepPhysics, change something, then read results before the
 * next step. A push or a query picks up what it needs at once, but a moved transform keeps its
 * hasChanged flag until the step, which still has to read it as a move.
 */
#include "PhysicsScene.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace test;

namespace {

Rigidbody* Ball(const std::string& name, const Vector3& at) {
    return Sphere(name, at, 0.5f, BodyKind::Dynamic, false, false)->AttachedRigidbody();
}

}  // namespace

TEST(PhysicsSync, PushingANewBodyBuildsItAloneAndLeavesOtherMovesForTheStep) {
    World world;
    Rigidbody* other = Ball("Other", {0, 0, 0});
    StepPhysics(world);
    other->GetTransform().SetPosition({5, 0, 0});

    Rigidbody* fresh = Ball("Fresh", {0, 0, 10});
    fresh->SetMass(4.0f);
    // An impulse changes velocity by impulse over mass, here 8 / 4 = 2 along x, so the check below
    // depends on SetMass having reached the body before the push.
    fresh->AddForce({8, 0, 0}, ForceMode::Impulse);
    // The new body's mass and shape were taken up before the push...
    EXPECT_NEAR(fresh->Velocity().x, 2.0f, 1e-4f);
    // ...but the other body's move waits for the step, which reads it as a move.
    EXPECT_NEAR(other->Position().x, 0.0f, 1e-5f);
    EXPECT_TRUE(other->GetTransform().hasChanged);

    StepPhysics(world);
    EXPECT_NEAR(other->Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(fresh->Velocity().x, 2.0f, 1e-4f);
}

TEST(PhysicsSync, AQueryMidFrameSeesMovesAndLeavesTheirFlagsForTheStep) {
    World world;
    BoxCollider* wall = Box("Wall", {0, 0, 0});
    Rigidbody* ball = Ball("Ball", {0, 0, 20});
    ball->SetVelocity({0, 0, 1});
    StepPhysics(world);
    // The flag has to start clear, or finding it set after the queries would prove nothing about
    // the moves below.
    ASSERT_FALSE(wall->GetTransform().hasChanged);

    wall->GetTransform().SetPosition({10, 0, 0});
    ball->GetTransform().SetPosition({0, 0, 30});
    RaycastHit hit;
    // The wall stands at x 10 only since its move, so a hit here shows that the query saw the new
    // place without a step.
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({10, 5, 0}, Vector3::down), hit));
    EXPECT_EQ(hit.collider.Get(), wall);
    ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 5, 30}, Vector3::down), hit));
    EXPECT_EQ(hit.collider.Get(), ball->GetGameObject().GetComponent<SphereCollider>());
    EXPECT_TRUE(wall->GetTransform().hasChanged);
    EXPECT_TRUE(ball->GetTransform().hasChanged);
    // A second query with nothing moved in between sees the same.
    EXPECT_FALSE(PhysicsOf().Raycast(Ray({0, 5, 0}, Vector3::down), 10.0f));

    StepPhysics(world);
    EXPECT_FALSE(wall->GetTransform().hasChanged);
    EXPECT_FALSE(ball->GetTransform().hasChanged);
    // At speed 1 along z, one step adds fixedDeltaTime to the 30 it was moved to.
    EXPECT_NEAR(ball->Position().z, 30.0f + Time::fixedDeltaTime, 1e-4f);  // the teleport kept its velocity
}

// Changes that move no transform: a query right after each still sees it.
TEST(PhysicsSync, AQueryAfterAStepSeesComponentChangesThatMovedNothing) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& box)> change;
        // Also picks the ray: true takes the one that missed before the change, false the one that
        // hit, so each case has to flip a result.
        bool hit;
    };
    const Case cases[] = {
        {"layer", [](BoxCollider& box) { box.GetGameObject().SetLayer(2); }, false},
        {"trigger", [](BoxCollider& box) { box.SetTrigger(true); }, false},
        {"size", [](BoxCollider& box) { box.SetSize({6, 1, 6}); }, true},
        {"disabled", [](BoxCollider& box) { box.SetEnabled(false); }, false},
        {"new collider", [](BoxCollider& box) { box.GetGameObject().AddComponent<SphereCollider>()->SetRadius(3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BoxCollider* box = Box("Box", {0, 0, 0});
        StepPhysics(world);
        // Falls at x 2, z 2: beside the box as built, but within a top face reaching 3 each way
        // and within a sphere of radius 3, as the distance from its axis is about 2.83.
        const Ray ray({2, 5, 2}, Vector3::down);
        ASSERT_FALSE(PhysicsOf().Raycast(ray, 10.0f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
        ASSERT_TRUE(PhysicsOf().Raycast(Ray({0, 5, 0}, Vector3::down), 10.0f, Physics::kDefaultRaycastLayers,
                                        QueryTriggerInteraction::Ignore));
        c.change(*box);
        EXPECT_EQ(PhysicsOf().Raycast(c.hit ? ray : Ray({0, 5, 0}, Vector3::down), 10.0f,
                                      Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore),
                  c.hit);
    }
}
