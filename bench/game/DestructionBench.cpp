// The destruction levels' costs, headless, Release:
//   Collapse/Flats128/Fill        the flood fill over the 128-cubed flats cut through the middle, on one thread
//   Collapse/Flats128/Start       the main thread's part of starting a pass: a snapshot of the grid's id pages
//   Collapse/Flats128/Take        the main thread's part of taking the result: copy and split into groups
//   Rocket/Flats128               a rocket's blast on the flats: cells out, fragments released, the frames
//                                 until the rebuilt mesh and collider chunks show (jobs inline: one core)
//   Blast2000/Flats128/Steps      the frames after one blast released about 2,000 fragments, each frame
//                                 one fixed step long (mean, median, max of 50, the first ten, how many
//                                 over 8 ms; the release frame apart)
//   LevelLoad/<scene>             loading a destruction level scene to its first interactive frame
//
//   build/<dir>/bench/game/bench_destruction
//
// 15-core build machine shared with other builds, load average 83 falling to 49 (4 Jan 2027), Release, ms:
//   Collapse/Flats128/Fill   2.2   (116,747 active cells, two groups; on one thread)
//   Collapse/Flats128/Start  0.03 CPU, 0.7 wall (a snapshot of the id pages; the fill reads them on the worker)
//   Collapse/Flats128/Take   0.10
//   Rocket/Flats128          8.5 mean, 20 worst (the first, cold): 2,739 cells; the blast and every frame
//                            until the rebuilt mesh and collider chunks show, summed
//   Blast2000 steps          16.5 mean, 117 worst; without the building's collider 10.9 mean, 89 worst
//                            (2,000 fragments released at once, touching each other)
//   LevelLoad                House 29, Tower 38, Flats 185, Depot 22, Block 64
//
// 4 Jan 2027 again, load average 20 to 25, medians of five runs, ms:
//   Rocket/Flats128          9.2 mean, 24 worst
//   Blast2000 steps          16.7 mean, 8.4 median, 122 worst; without the building's collider 13.2 mean,
//                            5.1 median, 97 worst. The steps fall from about 80 to 120 (the first four, the
//                            fragments still packed) to about 4 by the 60th frame as they fly apart.
// 4 Jan 2027, after: a pushed new body built alone (no pass over the world per released fragment),
// queries that leave change flags alone, a body's carried colliders not taken for moves, and a blast's
// fragments passing through each other for 6 to 11 steps. Load average 22 to 29, one core (taskset), the
// old and new builds run in turn, three runs each, ms:
//   Blast2000 frames         before 13.0 mean, 5.8 median, 105 worst; after 6.2 mean, 5.4 median, 50 worst
//                            (first four frames 50, 20, 12, 10); release frame 160 with the old pass per
//                            push, 113 now
//   Blast2000 physics steps  (timed around FixedStep alone, 50 a second: 49 steps after the release)
//                            before 14.1 mean, 6.3 median, 95 to 117 worst, first steps 95 90 65 53 39 30;
//                            after 6.7 mean, 5.6 median, 21 to 23 worst, first steps 21 12 10 9 8 10 10;
//                            the release frame's own step 100 before, 47 after (11 of it the building's
//                            collider chunks rebuilt). Still over 8: the first step and the steps while the
//                            fragments meet again; what is left is Bullet's broadphase keeping 2,000 moving
//                            boxes up to date (over 40 % of a step), not contacts.
//   Rocket/Flats128          no change from the above (8.0 to 8.5 both, in turn)
// Then the fragments' hulls found while the level loads (PhysicsMesh::FindHull), load average 24 to 26, in
// turn, ms: Rocket/Flats128 7.4 before, 6.1 after (mean of 8, four runs each); the 2,000-fragment release
// frame 104 before, 64 after; LevelLoad Flats 95 before, 167 after, Block 37 before, 57 after (the hulls
// the load now works out, one core).
// Where the packed steps went before (perf): the broadphase keeping up with 2,000 moving proxies (a fifth), pairs of
// fragments whose hulls overlap their neighbours' (GJK and penetration depth), and the pair algorithms made
// and dropped as fragments part; the solver is under 2 %. Tried and measured, none faster, so none kept:
// deferred broadphase collision, velocity prediction of the broadphase's fat bounds (0.5 and 2, both
// slower), compound bodies without their child tree, two compounds paired part by part through the
// one-sided compound test, a fragment's hull as the body's own shape instead of a one-part compound
// (slower: the compound's child bounds test had been culling pairs before the hull test), and the
// building's collider keeping its object while a chunk is rebuilt.
// 4 Jan 2027, a big blast's bodies sent out as a wave (at most 250 a fixed step, nearest first, up to 8
// steps; every cell out at the hit). Frames one fixed step long, one core (taskset), old and new builds in
// turn, three runs each, load average 7.8 to 9.6, ms:
//   Blast2000 steps          before 8.0 to 9.0 mean, 5.9 to 7.1 median, 52 to 58 worst, 13 to 21 over 8;
//                            first steps 52 21 12 11 10 9 10 10 10 10
//                            after 7.5 to 8.9 mean, 6.0 to 6.8 median, 32 to 43 worst, 15 to 19 over 8;
//                            first steps 16 8 8 10 11 12 14 32 14 10. The release frame 65 before, 27
//                            after. The wave's last step stays the worst: the outermost fragments,
//                            launched against what is left of the building, meet its collider (without
//                            the collider that step is 9). With 4 steps of 500 the first steps were
//                            25 20 21 30 and the mean rose to 9.
// 5 Jan 2027: fragment hulls moved in by their margin (packed fragments start touching, not 2 cm into each
// other and the hole's faces), the outer edge of an 8-step wave spread over up to two more steps, and hulls
// found with their faces at load (no hull search as a fragment goes out). One core (taskset), the old and
// new builds in turn, three runs each, load average 12, ms:
//   Blast2000 steps          before 7.3 to 7.6 mean, 5.9 to 6.3 median, 30 to 32 worst, 14 to 17 over 8;
//                            first steps 16 8 8 10 12 12 14 31 13 10
//                            after 7.4 to 7.7 mean, 6.0 to 7.0 median, 15 to 17.5 worst, 14 to 16 over 8;
//                            first steps 14 6 6 7 9 10 10 14 15 15 (the wave's last three steps carry
//                            its outer edge). The release frame 25 to 27 both.
//   Where the old worst step went (perf): a third in fragment-against-triangle tests, most of it
//   penetration searches: 300 of the last stage's fragments met the hole's faces, 390 contacts at the
//   margin's 1 cm and 310 deeper than 5 cm (a carved fragment's hull spans cells that stay).
//   Rocket/Flats128          5.8 before, 5.4 after; LevelLoad Flats 139 to 142 before, 145 after.
// 5 Jan 2027, carved fragments as one or two boxes inside their cells (fragmentBoxes), four runs in turn,
// one core (taskset), load average 5.8 to 6.5, ms:
//   Blast2000 steps          before 7.7 to 8.0 mean, 6.4 to 6.6 median, 16.4 to 18.6 worst, 17 to 18 over 8;
//                            first steps 15 6 7 8 9 10 11 15 17 16
//                            after 5.5 to 5.7 mean, 4.5 to 4.9 median, 13.9 to 14.7 worst, 6 to 8 over 8;
//                            first steps 14 5 5 7 8 8 8 9 10 9 (the worst is now the first step; the wave's
//                            last steps fell from 15-17 to 9-10). The release frame 26 to 28 both.
//   LevelLoad Flats          150 to 157 before, 91 to 99 after (most fragments need no hull search now)
//   Tried: every box of the cover (5 to 8 a fragment) 10 mean, worse than the hull; boxes merged down to
//   four or two (they reach past the cells again) 9 to 11; a hull of the exposed faces' centres 7.1 to 7.7;
//   one box (52 % of the cells) 4.3 mean and 1 over 8, three boxes (79 %) 6.5 and 12 over.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/Explosive.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/voxel/CollapseBuilder.h"
#include "game/voxel/VoxToVoxelData.h"
#include "game/voxel/VoxelFragment.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/StreamingAssets.h"
#include "engine/data/VoxFile.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace Shardwell;
using engine::Vector3;

namespace {

using Clock = std::chrono::steady_clock;

// The flats' activity with a two-layer slab at half height taken out (two groups).
std::vector<int> CutFlats(Int3& size) {
    std::string error;
    auto file = engine::VoxFile::Load(std::string(RAZORLINE_CONTENT_DIR) + "/StreamingAssets/Buildings/flats.vox", error);
    auto grid = VoxToVoxelData::GenerateVoxelData(*file, 0);
    size = grid->Size;
    std::vector<int> v = grid->GetVoxels();
    for (int z : {60, 61})
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) v[size_t(grid->To1D(x, y, z))] = 0;
    return v;
}

void Fill(benchmark::State& state) {
    Int3 size;
    const std::vector<int> v = CutFlats(size);
    int groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CollapseJob job;
        job.voxels = engine::NativeArray<int>(v, engine::Allocator::Persistent);
        job.sortedVoxels = engine::NativeList<int>(engine::Allocator::Persistent);
        job.size = size;
        job.left = int(std::count(v.begin(), v.end(), 1));
        state.ResumeTiming();
        job.Execute();
        state.PauseTiming();
        groups = int(std::count(job.sortedVoxels.AsSpan().begin(), job.sortedVoxels.AsSpan().end(), -1));
        state.ResumeTiming();
    }
    state.counters["groups"] = groups;
    state.counters["active"] = double(std::count(v.begin(), v.end(), 1));
}

void Start(benchmark::State& state) {
    engine::JobSystem::SetInlineMode(false);
    std::string error;
    auto file = engine::VoxFile::Load(std::string(RAZORLINE_CONTENT_DIR) + "/StreamingAssets/Buildings/flats.vox", error);
    auto grid = VoxToVoxelData::GenerateVoxelData(*file, 0);
    for (auto _ : state) {
        auto builder = std::make_unique<CollapseBuilder>(*grid->Blocks, Vector3{128, 128, 128});
        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
}

void Take(benchmark::State& state) {
    engine::JobSystem::SetInlineMode(true);
    Int3 size;
    const std::vector<int> v = CutFlats(size);
    for (auto _ : state) {
        state.PauseTiming();
        CollapseBuilder builder(v, Vector3{float(size.x), float(size.y), float(size.z)});
        state.ResumeTiming();
        std::vector<int> result = builder.GetResult();
        std::vector<std::vector<int>> groups(1);
        for (int c : result) {
            if (c == -1)
                groups.emplace_back();
            else
                groups.back().push_back(c);
        }
        benchmark::DoNotOptimize(groups);
    }
    engine::JobSystem::SetInlineMode(false);
}

VoxelObject* LevelFlats() {
    engine::StreamingAssets::Initialise(RAZORLINE_CONTENT_DIR);
    auto* b = engine::GameObject::Create("Flats")->AddComponent<VoxelObject>();
    b->path = "Buildings/flats.vox";
    b->objectScale = 0.1f;
    b->destructible = true;
    b->isResetable = true;
    b->collapse = true;
    b->destructionType = VoxelObject::DestructionType::PreCalculatedFragments;
    b->fragmentBoxes = true;
    b->generationType = VoxelObject::GenerationType::Fast;
    b->destructionGS->maxVoxelDistance = 3.0f;
    b->destructionGS->collisionStrength = 4.0f;
    b->destructionSS->collisionClip.clear();
    return b;
}

void Settle(engine::World& world, const VoxelObject& b) {
    world.Step(1.0f / 60.0f);
    for (int frame = 0; frame < 100 && (b.PendingMeshBuilds() > 0 || b.RecalculationRunning() || b.activeCollapsing);
         ++frame)
        world.Step(1.0f / 60.0f);
}

DestructionLevel::Explosive* Rocket(const Vector3& at, float force, float radius, float reach) {
    engine::GameObject* o = engine::GameObject::Create("Rocket");
    o->GetTransform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
    o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* e = o->AddComponent<DestructionLevel::Explosive>();
    e->force = force;
    e->radius = radius;
    e->overrideMax = reach;
    return e;
}

// Just in front of the flats' front wall (grid y grows inward from the front), at half width and height.
Vector3 FrontWall(const VoxelObject& b) {
    int y = 0;
    while (y < b.Data().Size.y && !(*b.Data().Blocks)[b.Data().To1D(64, y, 40)].active) ++y;
    return b.GridToScene(Vector3{64, float(y), 40}) + Vector3{0, 0, 0.2f};
}

void RocketHit(benchmark::State& state) {
    engine::JobSystem::SetInlineMode(true);
    engine::World world;
    world.AddSubsystem<engine::Physics>();
    VoxelObject* b = LevelFlats();
    Settle(world, *b);
    int cells = 0;
    double worst = 0;
    for (auto _ : state) {
        const int before = b->GetVoxelCount();
        const auto t0 = Clock::now();
        Rocket(FrontWall(*b), 45.0f, 2.0f, -1.0f)->Explode();
        Settle(world, *b);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cells = before - b->GetVoxelCount();
        state.PauseTiming();
        b->ResetModel(true);
        Settle(world, *b);
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
    state.counters["worst_ms"] = worst;
    engine::JobSystem::SetInlineMode(false);
}

// Times the physics step alone: one is added before the physics and one after, and the world runs
// their fixed steps in that order around it. The frame also runs the hit's worker jobs inline (one
// core), which in play run beside it.
struct StepClock : engine::Subsystem {
    StepClock* start = nullptr;
    Clock::time_point at;
    std::vector<double> steps;
    void FixedStep(float) override {
        if (!start) at = Clock::now();
        else steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start->at).count());
    }
};

void StepCounters(benchmark::State& state, const std::string& prefix, const std::string& over, std::vector<double> steps) {
    double sum = 0;
    for (double s : steps) sum += s;
    state.counters[prefix + "_mean_ms"] = sum / double(steps.size());
    state.counters[prefix + "_max_ms"] = *std::max_element(steps.begin(), steps.end());
    for (int i = 0; i < 10; ++i) state.counters[prefix + std::to_string(i + 1) + "_ms"] = steps[size_t(i)];
    state.counters[over] =
        double(std::count_if(steps.begin(), steps.end(), [](double s) { return s > 8.0; }));
    std::sort(steps.begin(), steps.end());
    state.counters[prefix + "_median_ms"] = steps[steps.size() / 2];
}

// collider false: the building keeps no collider, to show what the fragments cost among themselves.
void Blast2000(benchmark::State& state, bool collider) {
    engine::JobSystem::SetInlineMode(true);
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        auto* before = world.AddSubsystem<StepClock>();
        world.AddSubsystem<engine::Physics>();
        auto* after = world.AddSubsystem<StepClock>();
        after->start = before;
        VoxelObject* b = LevelFlats();
        b->createCollider = collider;
        Settle(world, *b);
        const int bodies = engine::Physics::Get().BodyCount();
        // The blast's own frame (fragments released and pushed, then one step) is timed apart.
        const auto r0 = Clock::now();
        b->AddDestruction(1750.0f, FrontWall(*b), Vector3::back, 20.0f);
        world.Step(1.0f / 60.0f);
        state.counters["release_frame_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
        // Frames one fixed step long, so each timed frame is exactly one physics step (and the
        // staged release's next stage with it).
        std::vector<double> steps;
        after->steps.clear();
        for (int i = 0; i < 50; ++i) {
            const auto t0 = Clock::now();
            world.Step(engine::Time::fixedDeltaTime);
            steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.counters["released"] = double(b->Fragments().size()) -
                                     double(std::count_if(b->Fragments().begin(), b->Fragments().end(), [](auto& f) {
                                         return f.Get() && !f->GetGameObject().ActiveInHierarchy();
                                     }));
        state.counters["bodies_before"] = bodies;
        // The steps fall from the packed start to a few ms as the fragments fly apart: the median says
        // more than the mean about a typical step. "step" is the whole frame, "physics" its step alone.
        StepCounters(state, "step", "steps_over_8ms", steps);
        StepCounters(state, "physics", "physics_over_8ms", after->steps);
        state.ResumeTiming();
    }
    engine::JobSystem::SetInlineMode(false);
}

void LevelLoad(benchmark::State& state, int counter) {
    for (auto _ : state) {
        state.PauseTiming();
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.Save("DestructionLevel", counter);
        run.LaunchToLevel();
        state.ResumeTiming();
        if (!run.session->LoadScene(3)) state.SkipWithError("the loader scene did not load");
        run.RunUntil([&] {
            DestructionLevel::GameManager* g = DestructionLevel::GameManager::instance.Get();
            if (!g || run.SceneIndex() < 4) return false;
            for (const auto& b : g->Buildings())
                if (b.Get() && (b->PendingMeshBuilds() > 0 || b->GetVoxelCount() == 0)) return false;
            return true;
        }, 600);
        state.PauseTiming();
        run.log.Clear();
        state.ResumeTiming();
    }
}

void Register() {
    benchmark::RegisterBenchmark("Collapse/Flats128/Fill", Fill)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Fixed counts: each round waits out a whole fill outside the timing, so letting the library grow the
    // count until the timed part reaches its minimum took minutes.
    benchmark::RegisterBenchmark("Collapse/Flats128/Start", Start)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
    benchmark::RegisterBenchmark("Collapse/Flats128/Take", Take)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
    benchmark::RegisterBenchmark("Rocket/Flats128", RocketHit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
    benchmark::RegisterBenchmark("Blast2000/Flats128/Steps", Blast2000, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("Blast2000/Flats128/Steps/NoBuildingCollider", Blast2000, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    const char* names[] = {"House", "Tower", "Flats", "Depot", "Block"};
    for (int i = 0; i < 5; ++i)
        benchmark::RegisterBenchmark((std::string("LevelLoad/") + names[i]).c_str(), LevelLoad, i + 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
}

const int kRegistered = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), Register(), 0);

}  // namespace
