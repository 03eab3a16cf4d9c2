// The greedy mesher on the 128-cubed block of flats and on a 64-cubed terrain chunk: a first mesh from a
// new grid (cold: the mesher copies every cell), a full re-mesh of a grid it already holds (warm: every
// slice meshed again, no copy), and the re-mesh after one hit (only the slices the hit touched), each on
// one thread (jobs inline) and on the worker pool. "quads" is the quad count of the mesh made.
//
//   build/<dir>/bench/voxel/bench_voxel --benchmark_filter=Flats

#include "game/voxel/MeshCache.h"
#include "game/voxel/MeshInput.h"
#include "game/voxel/Mesher.h"
#include "game/voxel/VoxToVoxelData.h"

#include "engine/core/Log.h"
#include "engine/data/VoxFile.h"
#include "engine/jobs/JobSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace Shardwell;

namespace {

using Kind = MeshMode;
const char* KindName(Kind k) {
    return k == Kind::Safe ? "Safe" : (k == Kind::Normal ? "Normal" : "Fast");
}

const VoxelData& Flats() {
    static VoxelData grid = [] {
        std::string error;
        std::string path = std::string(RAZORLINE_CONTENT_DIR) + "/StreamingAssets/Buildings/flats.vox";
        auto file = engine::VoxFile::Load(path, error);
        auto data = file ? VoxToVoxelData::GenerateVoxelData(*file, 0, &error) : std::nullopt;
        if (!data) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        return *data;
    }();
    return grid;
}

// Rolling hills of grass over dirt and two stones, a lake, and a tunnel through the hill.
const VoxelData& Terrain() {
    static VoxelData grid = [] {
        VoxelData g = VoxelData::Empty({64, 64, 64});
        const engine::Color grass{90, 160, 60, 255}, grassDark{70, 130, 50, 255}, dirt{120, 85, 50, 255},
            stone{130, 130, 130, 255}, stoneDark{100, 100, 105, 255}, water{60, 110, 200, 255};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float h = 26.0f + 9.0f * std::sin(float(x) * 0.11f) * std::cos(float(y) * 0.09f) +
                          5.0f * std::sin(float(x + 2 * y) * 0.05f);
                int top = int(h);
                for (int z = 0; z <= std::max(top, 22); ++z) {
                    engine::Color c = z > top       ? water
                                      : z == top    ? ((x * 7 + y * 3) % 5 ? grass : grassDark)
                                      : z > top - 4 ? dirt
                                                    : ((x ^ y ^ z) % 3 ? stone : stoneDark);
                    bool tunnel = std::hypot(float(y) - 32.0f, float(z) - 18.0f) < 4.0f;
                    if (!tunnel) g.Blocks->Set(g.To1D(x, y, z), Voxel(c, true));
                }
            }
        return g;
    }();
    return grid;
}

int MeshOnce(const VoxelData& grid, Kind kind, bool spread) {
    Mesher mesher;
    mesher.Start(grid, kind, engine::Allocator::Persistent, spread);
    std::optional<VoxelMeshData> mesh = mesher.Take(false);
    return mesh ? mesh->vertices.Length() / 4 : -1;
}

struct Threads {
    explicit Threads(bool spread) { engine::JobSystem::SetInlineMode(!spread); }
    ~Threads() { engine::JobSystem::SetInlineMode(false); }
};

// A new grid every time: the mesher copies every cell, then meshes every slice.
void Cold(benchmark::State& state, const VoxelData* source, Kind kind, bool spread) {
    Threads threads(spread);
    int quads = 0;
    VoxelData grid;
    for (auto _ : state) {
        state.PauseTiming();
        grid = source->DeepCopy();  // the last grid and its cache are freed here, untimed
        state.ResumeTiming();
        quads = MeshOnce(grid, kind, spread);
    }
    state.counters["quads"] = quads;
}

// The grid's cache already holds every cell; every slice is meshed again.
void Warm(benchmark::State& state, const VoxelData* source, Kind kind, bool spread) {
    Threads threads(spread);
    VoxelData grid = source->DeepCopy();
    int quads = MeshOnce(grid, kind, spread);
    for (auto _ : state) {
        grid.Blocks->SharedMeshCache(grid.Size.x, grid.Size.y, grid.Size.z)->Invalidate();
        quads = MeshOnce(grid, kind, spread);
    }
    state.counters["quads"] = quads;
}

// One hit clears a ball of radius 3 around a filled cell; then the mesh is rebuilt.
void OneHit(benchmark::State& state, const VoxelData* source, Kind kind, bool spread) {
    Threads threads(spread);
    std::mt19937 rng(99);
    std::vector<int> filled;
    for (int i = 0; i < source->CellCount(); ++i)
        if ((*source->Blocks)[i].active) filled.push_back(i);
    VoxelData grid;
    int hits = 0, quads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (hits++ % 200 == 0) {
            grid = source->DeepCopy();
            MeshOnce(grid, kind, spread);
        }
        Int3 c = grid.To3D(filled[rng() % filled.size()]);
        for (int z = c.z - 3; z <= c.z + 3; ++z)
            for (int y = c.y - 3; y <= c.y + 3; ++y)
                for (int x = c.x - 3; x <= c.x + 3; ++x)
                    if (grid.Contains(x, y, z) &&
                        (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) + (z - c.z) * (z - c.z) <= 9)
                        grid.Blocks->Clear(grid.To1D(x, y, z));
        state.ResumeTiming();
        quads = MeshOnce(grid, kind, spread);
    }
    state.counters["quads"] = quads;
}

// The plain cell-by-cell scan (TempBlock masks, colour compared per cell), one thread.
void PlainScan(benchmark::State& state, const VoxelData* source) {
    int quads = 0;
    for (auto _ : state) {
        MeshInput input(*source, engine::Allocator::TempJob, MeshInput::Path::Plain);
        std::vector<MeshQuad> scratch;
        quads = 0;
        for (int k = 0; k < input.SliceCount(); ++k) {
            int d, s;
            input.SliceOf(k, d, s);
            quads += int(input.MeshSlice(d, s, scratch).size());
        }
    }
    state.counters["quads"] = quads;
}

void Register() {
    struct Grid {
        const char* name;
        const VoxelData* (*get)();
    };
    const Grid grids[] = {{"Flats128", [] { return &Flats(); }}, {"Terrain64", [] { return &Terrain(); }}};
    for (const Grid& g : grids) {
        const VoxelData* grid = g.get();
        std::string n = g.name;
        benchmark::RegisterBenchmark((n + "/PlainScan/OneThread").c_str(), PlainScan, grid)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (Kind k : {Kind::Safe, Kind::Normal, Kind::Fast})
            for (bool spread : {false, true}) {
                if (k == Kind::Safe && spread) continue;  // Safe always runs on one worker
                std::string tag = std::string("/") + KindName(k) + (spread ? "/Jobs" : "/OneThread");
                for (auto* b :
                     {benchmark::RegisterBenchmark((n + "/Cold" + tag).c_str(), Cold, grid, k, spread),
                      benchmark::RegisterBenchmark((n + "/Warm" + tag).c_str(), Warm, grid, k, spread),
                      benchmark::RegisterBenchmark((n + "/OneHit" + tag).c_str(), OneHit, grid, k, spread)})
                    b->Unit(benchmark::kMillisecond)->UseRealTime();
            }
    }
}

const int kRegistered = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), Register(), 0);

}  // namespace
