/*
 * Checks how a NavMeshAgent plans, walks, turns, stops and recovers, by stepping a world in
 * sixtieths of a second and reading the agent's transform. The fixture supplies a baked floor with
 * a wall in the middle; the free-standing tests build their own world because they need a
 * different floor or must begin without a mesh. The order of setup matters: geometry first, then
 * the bake, then the agent, which is placed on the mesh as its component is added. Tolerances
 * allow for the agent's height on the mesh and for cut corners.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"

#include "NavTestLevel.h"

#include <gtest/gtest.h>

namespace {

using engine::NavMeshAgent;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

NavMeshAgent* MakeAgent(const Vector3& at, const std::string& name = "Agent") {
    engine::GameObject* object = engine::GameObject::Create(name);
    // The position is set before the component is added, because the agent looks for the mesh
    // around the place where its object stands.
    object->GetTransform().SetPosition(at);
    return object->AddComponent<NavMeshAgent>();
}

float Flat(const Vector3& v) {
    // Drops y, so only speed over the ground counts.
    return Vector3{v.x, 0, v.z}.Magnitude();
}

// Steps until `done` or `seconds` of game time pass; true when done.
template <typename F>
bool StepUntil(engine::World& world, float seconds, F done) {
    // The condition is tested once after each Step, so callers can also use it to sample every
    // frame. It is not tested before the first Step.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        world.Step(kFrame);
        if (done()) return true;
    }
    return false;
}

class NavMeshAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        level = test::MakeFloorLevel(20, 20);
        // A wall across the middle, x in [-5, 5], z in [-0.5, 0.5].
        test::AddBlock(level, "Wall", {0, 1, 0}, {10, 2, 1}, engine::NavMesh::kNotWalkableArea);
        // The wall must be part of the level before the bake, or paths would run straight through
        // it.
        ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());
    }
    engine::World world;
    engine::GameObject* level = nullptr;
};

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleToItsDestination) {
    NavMeshAgent* agent = MakeAgent({0, 0, -6});
    ASSERT_TRUE(agent->IsOnNavMesh());
    const Vector3 goal{0, 0, 6};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->HasPath());
    float widest = 0;
    bool arrived = StepUntil(world, 20, [&] {
        Vector3 p = agent->GetTransform().Position();
        widest = std::max(widest, std::abs(p.x));
        // Never closer to the wall than half its radius (corners of the mesh are cut a little).
        float dx = std::max(std::abs(p.x) - 5.0f, 0.0f), dz = std::max(std::abs(p.z) - 0.5f, 0.0f);
        // dx and dz measure how far the agent is outside the wall on each axis, and are 0 within
        // its span. At x = 6, z = 0 the gap is 1; inside the wall it would be 0 and fail.
        EXPECT_GT(std::sqrt(dx * dx + dz * dz), 0.5f * agent->radius) << "at " << p.x << ", " << p.z;
        EXPECT_LE(Flat(agent->Velocity()), agent->speed + 1e-3f);
        return Vector3::Distance(p, goal) < 0.2f;
    });
    EXPECT_TRUE(arrived);
    // Start and goal both have x = 0, so passing 5 proves a detour round one end of the wall.
    EXPECT_GT(widest, 5.0f);
    EXPECT_LT(agent->RemainingDistance(), 0.3f);
    EXPECT_FALSE(agent->PathPending());
}

TEST_F(NavMeshAgentTest, FacesWhereItWalks) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    agent->SetDestination({8, 0, -5});
    world.StepFrames(60);
    Vector3 forward = agent->GetTransform().Forward();
    // A dot product above 0.95 means within about 18 degrees of east.
    EXPECT_GT(Vector3::Dot(forward, Vector3::right), 0.95f);
    // Turning is limited by the angular speed: a U-turn at 90 degrees per second takes two seconds.
    agent->angularSpeed = 90;
    agent->SetDestination({-8, 0, -5});
    world.StepFrames(30);
    float turned = Vector3::Angle(forward, agent->GetTransform().Forward());
    // Thirty frames are half a second, so 90 degrees per second gives 45. The tolerance of 3
    // equals two frames of turning.
    EXPECT_NEAR(turned, 45.0f, 3.0f);
}

TEST_F(NavMeshAgentTest, StopsAndResumesAlongItsPath) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    const Vector3 goal{8, 0, -5};
    agent->SetDestination(goal);
    world.StepFrames(60);
    ASSERT_GT(Flat(agent->Velocity()), 3.0f);

    agent->SetIsStopped(true);
    EXPECT_TRUE(agent->IsStopped());
    world.StepFrames(60);  // braking from 3.5 m/s at 8 m/s^2 takes under half a second
    Vector3 stoppedAt = agent->GetTransform().Position();
    // A second wait separates standing still from merely slowing down.
    world.StepFrames(60);
    EXPECT_LT(Vector3::Distance(agent->GetTransform().Position(), stoppedAt), 1e-3f);
    EXPECT_LT(Flat(agent->Velocity()), 1e-3f);
    // Stopping keeps the path and the destination, which is why clearing the flag below is enough
    // to walk on without a new SetDestination.
    EXPECT_TRUE(agent->HasPath());
    EXPECT_LT(Vector3::Distance(agent->Destination(), goal), 0.05f);

    agent->SetIsStopped(false);
    EXPECT_TRUE(StepUntil(world, 10,
                          [&] { return Vector3::Distance(agent->GetTransform().Position(), goal) < 0.2f; }));
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkShortOfTheGoal) {
    struct Case {
        float stopping;
    };
    for (Case c : {Case{1.0f}, Case{2.5f}}) {
        SCOPED_TRACE(c.stopping);
        NavMeshAgent* agent = MakeAgent({-8, 0, -5});
        agent->stoppingDistance = c.stopping;
        const Vector3 goal{8, 0, -5};
        agent->SetDestination(goal);
        // Eight seconds for a walk of at most 15 metres, which leaves time to brake and settle.
        world.StepFrames(60 * 8);
        float left = Vector3::Distance(agent->GetTransform().Position(), goal);
        EXPECT_NEAR(left, c.stopping, 0.35f);
        EXPECT_LT(Flat(agent->Velocity()), 1e-2f);
        // Renewing the same destination every frame does not set it off again.
        for (int i = 0; i < 60; ++i) {
            agent->SetDestination(goal);
            world.Step(kFrame);
        }
        EXPECT_NEAR(Vector3::Distance(agent->GetTransform().Position(), goal), left, 0.05f);
        // The next case starts at the same spot, so this agent is destroyed and a frame is run
        // first.
        engine::Destroy(&agent->GetGameObject());
        world.Step(kFrame);
    }
}

TEST_F(NavMeshAgentTest, FollowsDirectMovesWhileEnabledAndIgnoresThemWhileDisabled) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    engine::Transform& t = agent->GetTransform();
    const Vector3 goal{8, 0, -5};
    agent->SetDestination(goal);
    world.StepFrames(30);

    // A teleport while enabled: the agent carries on from there toward the same goal.
    t.SetPosition({4, 0, -8});
    world.Step(kFrame);
    // The tolerance leaves room for the one frame of walking that follows the teleport.
    EXPECT_LT(Vector3::Distance(t.Position(), {4, 0, -8}), 0.2f);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_TRUE(StepUntil(world, 10, [&] { return Vector3::Distance(t.Position(), goal) < 0.2f; }));

    // Disabled (a lunge): code moves the object and navigation leaves it there, even off the mesh.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    for (int i = 0; i < 30; ++i) {
        // Over 30 frames this adds up to 3 metres west and 1.5 metres up, clear of the floor.
        t.SetPosition(t.Position() + Vector3{-0.1f, 0.05f, 0});
        world.Step(kFrame);
    }
    Vector3 landed = t.Position();
    EXPECT_NEAR(landed.y, 1.5f, 0.01f);
    world.StepFrames(10);
    // Exact equality, since a disabled agent must not write the position at all.
    EXPECT_EQ(t.Position(), landed);

    // Enabled again it stands on the mesh where it landed and walks from there.
    agent->SetEnabled(true);
    // No Step is needed: enabling places the agent at once and pulls it from 1.5 metres up down to
    // the floor, keeping its x.
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(t.Position().x, landed.x, 0.05f);
    EXPECT_NEAR(t.Position().y, 0.0f, 0.15f);
    const Vector3 back{-8, 0, -5};
    ASSERT_TRUE(agent->SetDestination(back));
    EXPECT_TRUE(StepUntil(world, 10, [&] { return Vector3::Distance(t.Position(), back) < 0.2f; }));
}

TEST_F(NavMeshAgentTest, WarpPlacesOnTheMeshOrRefuses) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    struct Case {
        const char* what;
        Vector3 to;
        bool ok;
    };
    const Case cases[] = {
        {"onto the floor", {6, 0.5f, 6}, true},
        {"far above the floor", {6, 30, 6}, false},
        {"beyond the level", {40, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 before = agent->GetTransform().Position();
        // A warp accepts a point near the mesh and projects it, so 0.5 above the floor ends at
        // about 0. A refused warp must leave the position exactly as it was.
        EXPECT_EQ(agent->Warp(c.to), c.ok);
        if (c.ok) {
            EXPECT_NEAR(agent->GetTransform().Position().x, c.to.x, 0.05f);
            EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 0.15f);
        } else {
            EXPECT_EQ(agent->GetTransform().Position(), before);
        }
        // Returns to the start, so that each case begins from the same place.
        agent->Warp({-8, 0, -5});
    }
}

TEST_F(NavMeshAgentTest, RefusesDestinationsItCannotPlan) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    EXPECT_FALSE(agent->SetDestination({60, 0, 60}));
    EXPECT_FALSE(agent->HasPath());
    agent->SetEnabled(false);
    // The goal itself is reachable; being disabled is the reason for the refusal.
    EXPECT_FALSE(agent->SetDestination({8, 0, -5}));

    // Here the goal is fine but the agent stands too far from the mesh to have a starting point.
    NavMeshAgent* stranded = MakeAgent({50, 0, 50}, "Stranded");
    EXPECT_FALSE(stranded->IsOnNavMesh());
    EXPECT_FALSE(stranded->SetDestination({8, 0, -5}));
}

TEST(NavMeshAgent, WaitsOffTheMeshUntilDataArrivesAndLeavesWhenItGoes) {
    engine::World world;
    NavMeshAgent* agent = MakeAgent({0, 0.5f, 0});
    // With no mesh to stand on, stepping must not move the agent, so it keeps its height of 0.5.
    world.StepFrames(3);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.5f, 1e-5f);

    engine::GameObject* level = test::MakeFloorLevel(12, 12);
    ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());
    // The agent already existed when the mesh was baked, so it takes a frame to notice the mesh
    // and settle on it.
    world.Step(kFrame);
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(engine::Navigation::Current().PlacedAgentCount(), 1);
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    world.StepFrames(20);

    test::SurfaceOf(level).SetEnabled(false);
    // Losing the mesh takes the agent off it in the middle of the walk, and it then stays where it
    // was.
    world.StepFrames(2);
    EXPECT_FALSE(agent->IsOnNavMesh());
    Vector3 at = agent->GetTransform().Position();
    world.StepFrames(10);
    EXPECT_EQ(agent->GetTransform().Position(), at);

    // No new SetDestination follows: the goal given earlier has to survive the loss of the mesh
    // for the agent to arrive.
    test::SurfaceOf(level).SetEnabled(true);
    EXPECT_TRUE(StepUntil(world, 5, [&] {
        return agent->IsOnNavMesh() && Vector3::Distance(agent->GetTransform().Position(), {4, 0, 0}) < 0.2f;
    }));
}

TEST(NavMeshAgent, FreezesWhileGameTimeStands) {
    engine::World world;
    engine::GameObject* level = test::MakeFloorLevel(12, 12);
    ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-4, 0, 0});
    agent->SetDestination({4, 0, 0});
    world.StepFrames(20);
    engine::Time::timeScale = 0;
    Vector3 at = agent->GetTransform().Position();
    world.StepFrames(20);
    EXPECT_EQ(agent->GetTransform().Position(), at);
    // timeScale is static, so it must go back to 1 both for the check below and for tests that run
    // later.
    engine::Time::timeScale = 1;
    world.StepFrames(20);
    EXPECT_GT(agent->GetTransform().Position().x, at.x + 0.5f);
}

TEST(NavMeshAgent, AreaMaskKeepsItOffOtherAreas) {
    engine::World world;
    constexpr int kMud = 4;
    engine::GameObject* level = test::MakeFloorLevel(20, 20);
    // A strip of mud across the whole floor except a gap at the far east end.
    test::AddBlock(level, "Mud", {-1, 0.01f, 0}, {18, 0.02f, 2}, kMud);
    // The mud spans x from -10 to 8 and z from -1 to 1, which leaves walkable floor only east of x
    // = 8.
    ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());
    NavMeshAgent* agent = MakeAgent({-6, 0, -5});
    // The mask has one bit per area. Only the walkable bit is set, so mud, area 4, is excluded. It
    // is set before SetDestination so that the first plan respects it.
    agent->areaMask = 1 << engine::NavMesh::kWalkableArea;
    // Same x as the start, so the direct route would cross the mud and only the detour takes the
    // agent past x = 8.
    const Vector3 goal{-6, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    float eastmost = -100;
    EXPECT_TRUE(StepUntil(world, 30, [&] {
        eastmost = std::max(eastmost, agent->GetTransform().Position().x);
        return Vector3::Distance(agent->GetTransform().Position(), goal) < 0.3f;
    }));
    EXPECT_GT(eastmost, 8.0f) << "it went round the mud through the gap";
}

}  // namespace
