/*
 * Runs a crowd of agents through each other on an open floor and measures two things on the way:
 * whether they all arrive in time and how close any two ever come. Positions are read after each
 * Step, so the distances are per-frame samples.
 */
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"

#include "NavTestLevel.h"

#include <gtest/gtest.h>

namespace {

using engine::NavMeshAgent;
using engine::Vector3;

// Thirty agents in two facing rows swap sides, so every path crosses the others in the middle.
TEST(Crowd, ThirtyAgentsReachTheirGoalsWithoutOverlapping) {
    engine::World world;
    engine::GameObject* level = test::MakeFloorLevel(40, 30);
    ASSERT_TRUE(test::SurfaceOf(level).BuildNavMesh());

    constexpr int kCount = 30;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < kCount; ++i) {
        // The rows share x values from -14 to 14 in steps of 2. The goal mirrors x, so column 0
        // walks from -14 to 14 while column 7 goes straight across.
        int column = i % 15;
        bool south = i < 15;
        float x = -14.0f + 2.0f * static_cast<float>(column);
        Vector3 start{x, 0, south ? -10.0f : 10.0f};
        Vector3 goal{-x, 0, south ? 10.0f : -10.0f};
        engine::GameObject* object = engine::GameObject::Create("Agent" + std::to_string(i));
        object->GetTransform().SetPosition(start);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        ASSERT_TRUE(agent->IsOnNavMesh());
        agents.push_back(agent);
        goals.push_back(goal);
    }
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));

    float closest = 1e9f;
    bool allArrived = false;
    // At most 2400 frames, or 40 seconds of game time, ending early once all have arrived.
    for (int frame = 0; frame < 60 * 40 && !allArrived; ++frame) {
        world.Step(1.0f / 60.0f);
        allArrived = true;
        for (int i = 0; i < kCount; ++i) {
            Vector3 p = agents[i]->GetTransform().Position();
            if (Vector3::Distance(p, goals[i]) > 0.3f) allArrived = false;
            // Starting at i + 1 visits each pair once, 435 pairs per frame.
            for (int j = i + 1; j < kCount; ++j) {
                Vector3 q = agents[j]->GetTransform().Position();
                closest = std::min(closest, Vector3{p.x - q.x, 0, p.z - q.z}.Magnitude());
            }
        }
    }
    EXPECT_TRUE(allArrived);
    // Two radii apart is touching; the crowd's collision pass allows a sliver of give.
    EXPECT_GT(closest, 0.9f * 2 * 0.4f);
    // No agent may have dropped off the mesh during the run.
    EXPECT_EQ(engine::Navigation::Current().PlacedAgentCount(), kCount);
}

}  // namespace
