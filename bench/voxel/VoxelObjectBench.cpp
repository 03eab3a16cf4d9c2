// A voxel building's life on the 128-cubed block of flats: loading it (the grid, its hidden fragment
// bodies from the fragment file, the first mesh and collider) and one hit with its rebuilt mesh, by
// destruction mode, with jobs inline (one thread) and on the worker pool. Each hit (strength 1.5 on the
// front wall) is timed with the frames until its mesh is shown, including the physics step that takes the
// new concave collider, and undone by a reset, untimed. "cells" is what one hit took; "fragments" the size
// of the fragment set. The NoCollider runs leave out the building's mesh collider, to show its share.
//
//   build/<dir>/bench/voxel/bench_voxel --benchmark_filter=Building

#include "game/voxel/VoxelObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/StreamingAssets.h"
#include "engine/jobs/JobSystem.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Shardwell;
using engine::Vector3;

namespace {

struct Jobs {
    explicit Jobs(bool spread) { engine::JobSystem::SetInlineMode(!spread); }
    ~Jobs() { engine::JobSystem::SetInlineMode(false); }
};

VoxelObject* Flats(VoxelObject::DestructionType type, bool collider = true) {
    engine::StreamingAssets::Initialise(RAZORLINE_CONTENT_DIR);
    auto* b = engine::GameObject::Create("Flats")->AddComponent<VoxelObject>();
    b->path = "Buildings/flats.vox";
    b->destructible = true;
    b->isResetable = true;
    b->destructionType = type;
    b->delayRecalculation = false;
    b->generationType = VoxelObject::GenerationType::Fast;
    b->scheduleParallel = true;
    b->destructionSS->collisionClip.clear();
    b->createCollider = collider;
    return b;
}

// Steps one frame, and more until no mesh routine of the building is left: the frame is where the physics
// world takes the new collider, so it belongs to the cost of a hit.
void Settle(engine::World& world, const VoxelObject& b) {
    world.Step(1.0f / 60.0f);
    for (int frame = 0; frame < 100 && (b.PendingMeshBuilds() > 0 || b.RecalculationRunning()); ++frame)
        world.Step(1.0f / 60.0f);
}

void Load(benchmark::State& state, VoxelObject::DestructionType type, bool spread) {
    Jobs jobs(spread);
    size_t fragments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        VoxelObject* b = Flats(type);
        state.ResumeTiming();
        Settle(*world, *b);
        state.PauseTiming();
        fragments = b->Fragments().size();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["fragments"] = double(fragments);
}

void Hit(benchmark::State& state, VoxelObject::DestructionType type, bool spread, bool collider) {
    Jobs jobs(spread);
    engine::World world;
    VoxelObject* b = Flats(type, collider);
    Settle(world, *b);
    // Hits on the front wall: the first filled cell met going in from the front at a few heights.
    std::vector<Vector3> points;
    for (auto [x, z] : {std::pair{40, 40}, {90, 70}, {64, 100}, {20, 30}}) {
        int y = 0;
        while (y < b->Data().Size.y && !(*b->Data().Blocks)[b->Data().To1D(x, y, z)].active) ++y;
        points.push_back(Vector3{float(x), float(y), float(z)});
    }
    size_t k = 0;
    int cells = 0;
    for (auto _ : state) {
        const int before = b->GetVoxelCount();
        b->AddDestruction(1.5f, b->GridToScene(points[k++ % points.size()]), Vector3::back);
        Settle(world, *b);
        cells = before - b->GetVoxelCount();
        state.PauseTiming();
        b->ResetModel(true);
        Settle(world, *b);
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
}

void Register() {
    using D = VoxelObject::DestructionType;
    struct Mode {
        const char* name;
        D type;
    };
    const Mode modes[] = {{"PreCalculated", D::PreCalculatedFragments}, {"Passive", D::PassiveVoxelRemoval}};
    for (const Mode& m : modes)
        for (bool spread : {false, true}) {
            std::string tag = std::string(m.name) + (spread ? "/Jobs" : "/OneThread");
            benchmark::RegisterBenchmark(("Building/Flats128/Load/" + tag).c_str(), Load, m.type, spread)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
            // Without the building's concave collider: what is left is the hit and the mesh.
            for (bool collider : {true, false})
                benchmark::RegisterBenchmark(
                    ("Building/Flats128/Hit/" + tag + (collider ? "" : "/NoCollider")).c_str(), Hit, m.type,
                    spread, collider)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        }
}

const int kRegistered = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), Register(), 0);

}  // namespace
