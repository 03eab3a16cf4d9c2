// Navigation update time: one frame of the crowd for thirty agents criss-crossing a level with
// obstacles, the load of a busy Defend level.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Vector3;

// The box is centred on the block's own position, so center and size place it fully: the floor,
// centred at y -0.5 and 1 high, has its top at y 0, the height the agents start at.
void AddBlock(engine::GameObject* level, const Vector3& center, const Vector3& size, int area) {
    engine::GameObject* block = engine::GameObject::Create("Block", &level->GetTransform());
    block->GetTransform().SetPosition(center);
    auto* source = block->AddComponent<engine::NavMeshSource>();
    source->area = area;
    source->AddBox(Vector3::zero, size);
}

engine::GameObject* BuildLevel() {
    engine::GameObject* level = engine::GameObject::Create("Level");
    auto* surface = level->AddComponent<engine::NavMeshSurface>();
    AddBlock(level, {0, -0.5f, 0}, {40, 1, 40}, engine::NavMesh::kWalkableArea);
    // Twenty-five obstacles, centred at -14, -7, 0, 7 and 14 on both axes; each is 2 wide, which
    // leaves gaps of 5 between neighbours.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            AddBlock(level, {i * 7.0f, 1, j * 7.0f}, {2, 2, 2}, engine::NavMesh::kNotWalkableArea);
    // Called once all the blocks exist, so that the floor and every obstacle go into the mesh.
    surface->BuildNavMesh();
    return level;
}

void BM_NavigationStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    BuildLevel();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Agent");
        // Spaces the agents evenly on a ring of radius 16: with 30 of them they stand 12 degrees
        // apart.
        float a = static_cast<float>(i) / static_cast<float>(count) * 2.0f * engine::Mathf::PI;
        object->GetTransform().SetPosition({16 * engine::Mathf::Cos(a), 0, 16 * engine::Mathf::Sin(a)});
        agents.push_back(object->AddComponent<engine::NavMeshAgent>());
    }
    engine::Navigation& nav = engine::Navigation::Current();
    int frame = 0;
    for (auto _ : state) {
        // Every agent heads for the far side of the ring and turns back when there; destinations are
        // renewed every frame, as chasing enemies do.
        for (int i = 0; i < count; ++i) {
            // The turn follows the frame count, not arrival: the direction flips every 600 frames,
            // ten seconds of steps. Odd agents run in the opposite phase, so at first the even
            // ones cross while the odd ones are sent to their own starting points.
            bool outbound = ((frame / 600) + i) % 2 == 0;
            float a = static_cast<float>(i) / static_cast<float>(count) * 2.0f * engine::Mathf::PI;
            float r = outbound ? -16.0f : 16.0f;
            agents[i]->SetDestination({r * engine::Mathf::Cos(a), 0, r * engine::Mathf::Sin(a)});
        }
        nav.Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["agents_placed"] = nav.PlacedAgentCount();
}
BENCHMARK(BM_NavigationStep)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    engine::World world;
    engine::GameObject* level = BuildLevel();
    auto* surface = level->GetComponent<engine::NavMeshSurface>();
    // BuildLevel has already built the mesh once, untimed; each pass builds it again on the same
    // surface from the same blocks.
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
