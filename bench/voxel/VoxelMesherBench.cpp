// The greedy mesher on four kinds of grid: the 128-cubed block of flats (from its .vox file), a 128-cubed
// office block, and a fractal terrain chunk of 64 and of 62 cells a side. Per grid: a first mesh from a new
// grid (cold: the mesher copies every cell), a full re-mesh of a grid it already holds (warm: every slice
// meshed again, no copy), and the re-mesh after one hit (only the slices the hit touched), each on one
// thread (jobs inline) and on the pool of 8 workers. "quads" is the quad count of the mesh made; "main_ms"
// (worker runs) the main thread's own time in Start and Take, leaving out the wait for the workers.
// */WarmParts and */OneHitParts time the full re-mesh and the hits with the mesh held as parts, up to the
// parts ready for upload; on workers the main thread takes bands itself while it waits in TakeParts.
// */OneHitPartMeshes goes on to the engine meshes a building draws (new meshes for the new parts only).
// Flats128/NewGridFromVox times a new grid from the .vox file to its first mesh (ReadVox: the reading
// alone); */GridMemory reports the grid's bytes per cell and per filled cell.
//
//   build/<dir>/bench/voxel/bench_voxel --benchmark_filter=Flats

#include "game/voxel/MeshCache.h"
#include "game/voxel/MeshInput.h"
#include "game/voxel/Mesher.h"
#include "game/voxel/VoxToVoxelData.h"
#include "game/voxel/VoxelPartMeshes.h"

#include "engine/core/Log.h"
#include "engine/data/VoxFile.h"
#include "engine/jobs/JobSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// A 128-cubed office block of 16 colours: a podium of shops, a tower with a curtain wall of windows in
// frames, floor slabs, columns and a lift core inside, a setback upper part and roof plant.
const VoxelData& OfficeBlock() {
    static VoxelData grid = [] {
        VoxelData g = VoxelData::Empty({128, 128, 128});
        const engine::Color palette[16] = {
            {180, 178, 170, 255}, {160, 158, 150, 255}, {140, 138, 132, 255},  // concrete
            {90, 130, 170, 255},  {70, 110, 150, 255},  {110, 150, 185, 255},  // glass
            {60, 60, 65, 255},    {200, 200, 205, 255},                        // frames
            {120, 100, 80, 255},  {150, 120, 90, 255},                         // slabs, lobby
            {90, 90, 95, 255},    {200, 60, 50, 255},                          // core, sign
            {220, 220, 220, 255}, {80, 80, 80, 255},  {50, 90, 50, 255},  {230, 200, 90, 255}};
        auto put = [&](int x, int y, int z, int c) { g.Blocks->Set(g.To1D(x, y, z), Voxel(palette[c], true)); };
        struct Box {
            int x0, y0, x1, y1, z0, z1;
        };
        const Box parts[] = {{4, 4, 124, 124, 0, 16}, {14, 14, 114, 114, 16, 88}, {28, 28, 100, 100, 88, 116}};
        for (const Box& b : parts)
            for (int z = b.z0; z < b.z1; ++z)
                for (int y = b.y0; y < b.y1; ++y)
                    for (int x = b.x0; x < b.x1; ++x) {
                        const bool wallX = x == b.x0 || x == b.x1 - 1, wallY = y == b.y0 || y == b.y1 - 1;
                        const int floor = z / 6, inFloor = z % 6;
                        if (wallX || wallY) {
                            const int along = wallX ? y : x;
                            const bool corner = wallX && wallY;
                            const bool window = !corner && inFloor >= 2 && along % 5 != 0;
                            if (b.z0 == 0 && z < 6 && along % 12 > 3)
                                put(x, y, z, 9);  // shop fronts
                            else if (window)
                                put(x, y, z, 3 + (floor + along / 5) % 3);
                            else
                                put(x, y, z, inFloor == 0 ? 6 + floor % 2 : floor % 3);
                        } else if (inFloor == 0) {
                            put(x, y, z, 8);  // slab
                        } else if (x % 16 == 0 && y % 16 == 0) {
                            put(x, y, z, 2);  // column
                        } else if ((x == 56 || x == 71) && y >= 56 && y <= 71) {
                            put(x, y, z, 10);  // lift core
                        } else if ((y == 56 || y == 71) && x >= 56 && x <= 71) {
                            put(x, y, z, 10);
                        }
                    }
        for (int x = 30; x < 98; ++x) put(x, 28, 116, 12);  // parapet and plant
        for (int z = 116; z < 124; ++z)
            for (int y = 40; y < 60; ++y)
                for (int x = 40; x < 64; ++x) put(x, y, z, (x + y + z) % 7 == 0 ? 13 : 12);
        for (int z = 116; z < 120; ++z)
            for (int y = 70; y < 90; ++y)
                for (int x = 70; x < 92; ++x) put(x, y, z, 14);
        for (int z = 80; z < 86; ++z)
            for (int x = 40; x < 88; ++x) put(x, 13, z, (x / 6) % 2 ? 11 : 15);  // sign
        return g;
    }();
    return grid;
}

// Fractal (fBm) terrain: value-noise heights over four octaves, grass on dirt on stone with snow above and
// sand at a lake's shore, and caves where a 3D noise runs high.
float Hash(int x, int y, int z, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u + seed * 144665u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
float ValueNoise(float x, float y, float z, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
    const float fx = x - float(x0), fy = y - float(y0), fz = z - float(z0);
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float sx = s(fx), sy = s(fy), sz = s(fz);
    float c[2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            c[k][j] = Hash(x0, y0 + j, z0 + k, seed) * (1 - sx) + Hash(x0 + 1, y0 + j, z0 + k, seed) * sx;
    const float a = c[0][0] * (1 - sy) + c[0][1] * sy, b = c[1][0] * (1 - sy) + c[1][1] * sy;
    return a * (1 - sz) + b * sz;
}
float Fbm(float x, float y, float z, uint32_t seed) {
    float sum = 0, amp = 0.5f, freq = 1;
    for (int o = 0; o < 4; ++o, amp *= 0.5f, freq *= 2) sum += amp * ValueNoise(x * freq, y * freq, z * freq, seed + uint32_t(o));
    return sum;
}
VoxelData FbmTerrain(int n) {
    VoxelData g = VoxelData::Empty({n, n, n});
    const engine::Color grass{90, 160, 60, 255}, grassDark{70, 130, 50, 255}, dirt{120, 85, 50, 255},
        stone{130, 130, 130, 255}, stoneDark{100, 100, 105, 255}, snow{240, 240, 245, 255},
        sand{210, 190, 130, 255}, water{60, 110, 200, 255};
    const int waterLevel = n * 3 / 10;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float h = Fbm(float(x) / 24.0f, float(y) / 24.0f, 0.5f, 7);
            const int top = std::clamp(int(float(n) * (0.1f + 0.8f * h)), 1, n - 1);
            for (int z = 0; z <= std::max(top, waterLevel); ++z) {
                // Colours in bands and patches, as a painted terrain has them, not per-cell noise.
                const bool patch = Fbm(float(x) / 6.0f, float(y) / 6.0f, 2.5f, 3) > 0.5f;
                engine::Color c = z > top       ? water
                                  : z == top    ? (top > n * 6 / 10       ? snow
                                                   : top <= waterLevel + 1 ? sand
                                                   : patch                 ? grassDark
                                                                           : grass)
                                  : z > top - 3 ? dirt
                                  : (z / 5) % 2 ? stone
                                                : stoneDark;
                const bool cave = z < top - 2 && z > 1 && Fbm(float(x) / 12.0f, float(y) / 12.0f, float(z) / 12.0f, 11) > 0.62f;
                if (!cave) g.Blocks->Set(g.To1D(x, y, z), Voxel(c, true));
            }
        }
    return g;
}
const VoxelData& Terrain64() {
    static VoxelData grid = FbmTerrain(64);
    return grid;
}
const VoxelData& Terrain62() {
    static VoxelData grid = FbmTerrain(62);
    return grid;
}

using Clock = std::chrono::steady_clock;

// The main thread's own time of the last MeshOnce: Start, and Take once the workers are done.
double g_mainMs = 0;

int MeshOnce(const VoxelData& grid, Kind kind, bool spread) {
    Mesher mesher;
    const auto t0 = Clock::now();
    mesher.Start(grid, kind, engine::Allocator::Persistent, spread);
    const auto t1 = Clock::now();
    while (!mesher.IsCompleted()) {
    }
    const auto t2 = Clock::now();
    std::optional<VoxelMeshData> mesh = mesher.Take(false);
    const auto t3 = Clock::now();
    g_mainMs = std::chrono::duration<double, std::milli>((t1 - t0) + (t3 - t2)).count();
    return mesh ? mesh->vertices.Length() / 4 : -1;
}

// Averages the main thread's share over the timed runs.
struct MainThread {
    double total = 0;
    int runs = 0;
    void Add() {
        total += g_mainMs;
        ++runs;
    }
    void Report(benchmark::State& state, bool spread) const {
        if (spread && runs > 0) state.counters["main_ms"] = total / runs;
    }
};

struct Threads {
    explicit Threads(bool spread) { engine::JobSystem::SetInlineMode(!spread); }
    ~Threads() { engine::JobSystem::SetInlineMode(false); }
};

// A new grid every time: the mesher copies every cell, then meshes every slice.
void Cold(benchmark::State& state, const VoxelData* source, Kind kind, bool spread) {
    Threads threads(spread);
    int quads = 0;
    VoxelData grid;
    MainThread main;
    for (auto _ : state) {
        state.PauseTiming();
        grid = source->DeepCopy();  // the last grid and its cache are freed here, untimed
        state.ResumeTiming();
        quads = MeshOnce(grid, kind, spread);
        main.Add();
    }
    state.counters["quads"] = quads;
    main.Report(state, spread);
}

// The grid's cache already holds every cell; every slice is meshed again.
void Warm(benchmark::State& state, const VoxelData* source, Kind kind, bool spread) {
    Threads threads(spread);
    VoxelData grid = source->DeepCopy();
    int quads = MeshOnce(grid, kind, spread);
    MainThread main;
    for (auto _ : state) {
        grid.Blocks->SharedMeshCache(grid.Size.x, grid.Size.y, grid.Size.z)->Invalidate();
        quads = MeshOnce(grid, kind, spread);
        main.Add();
    }
    state.counters["quads"] = quads;
    main.Report(state, spread);
}

// What one hit takes: the ball of radius 3 around cell c.
void ClearBall(VoxelData& grid, Int3 c) {
    for (int z = c.z - 3; z <= c.z + 3; ++z)
        for (int y = c.y - 3; y <= c.y + 3; ++y)
            for (int x = c.x - 3; x <= c.x + 3; ++x)
                if (grid.Contains(x, y, z) &&
                    (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) + (z - c.z) * (z - c.z) <= 9)
                    grid.Blocks->Clear(grid.To1D(x, y, z));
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
    MainThread main;
    for (auto _ : state) {
        state.PauseTiming();
        if (hits++ % 200 == 0) {
            grid = source->DeepCopy();
            MeshOnce(grid, kind, spread);
        }
        ClearBall(grid, grid.To3D(filled[rng() % filled.size()]));
        state.ResumeTiming();
        quads = MeshOnce(grid, kind, spread);
        main.Add();
    }
    state.counters["quads"] = quads;
    main.Report(state, spread);
}

// The same hits with the mesh held as parts: the time from the hit to the parts ready for upload (only the
// parts the hit touched are made again). "rebuilt" is the share of parts made again.
// With shown: the parts then become the engine meshes a building draws (only the new parts get new ones).
int PartsOnce(const VoxelData& grid, bool spread, int* rebuilt = nullptr, int* parts = nullptr,
              VoxelPartMeshes* shown = nullptr) {
    Mesher mesher;
    mesher.StartParts(grid, engine::Allocator::Persistent, spread, false);
    std::optional<VoxelMeshParts> mesh = mesher.TakeParts();
    if (rebuilt) *rebuilt = mesh ? mesh->RebuiltCount() : 0;
    if (parts) *parts = mesh ? int(mesh->parts.size()) : 0;
    if (shown && mesh) shown->Update(*mesh, "Bench");
    return mesh ? mesh->QuadCount() : -1;
}
// Every slice meshed again, and every part made again.
void WarmParts(benchmark::State& state, const VoxelData* source, bool spread) {
    Threads threads(spread);
    VoxelData grid = source->DeepCopy();
    int quads = PartsOnce(grid, spread);
    for (auto _ : state) {
        grid.Blocks->SharedMeshCache(grid.Size.x, grid.Size.y, grid.Size.z)->Invalidate();
        quads = PartsOnce(grid, spread);
    }
    state.counters["quads"] = quads;
}

void OneHitParts(benchmark::State& state, const VoxelData* source, bool spread, bool meshes) {
    Threads threads(spread);
    VoxelPartMeshes shown;
    VoxelPartMeshes* into = meshes ? &shown : nullptr;
    std::mt19937 rng(99);
    std::vector<int> filled;
    for (int i = 0; i < source->CellCount(); ++i)
        if (source->Blocks->IsActive(i)) filled.push_back(i);
    VoxelData grid;
    int hits = 0, quads = 0, rebuilt = 0, parts = 0;
    int64_t rebuiltTotal = 0, partsTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (hits++ % 200 == 0) {
            grid = source->DeepCopy();
            PartsOnce(grid, spread, nullptr, nullptr, into);
        }
        ClearBall(grid, grid.To3D(filled[rng() % filled.size()]));
        state.ResumeTiming();
        quads = PartsOnce(grid, spread, &rebuilt, &parts, into);
        rebuiltTotal += rebuilt;
        partsTotal += parts;
    }
    state.counters["quads"] = quads;
    state.counters["rebuilt"] = partsTotal ? double(rebuiltTotal) / double(partsTotal) : 0.0;
}

// Reading flats.vox, and making a new grid from it up to its first mesh.
std::string FlatsPath() {
    return std::string(RAZORLINE_CONTENT_DIR) + "/StreamingAssets/Buildings/flats.vox";
}
void ReadVox(benchmark::State& state) {
    size_t voxels = 0;
    for (auto _ : state) {
        std::string error;
        auto file = engine::VoxFile::Load(FlatsPath(), error);
        voxels = file ? file->models[0].voxels.size() : 0;
        benchmark::DoNotOptimize(file);
    }
    state.counters["voxels"] = double(voxels);
}
void NewGridFromVox(benchmark::State& state, Kind kind, bool spread) {
    Threads threads(spread);
    int quads = 0;
    for (auto _ : state) {
        std::string error;
        auto file = engine::VoxFile::Load(FlatsPath(), error);
        auto data = file ? VoxToVoxelData::GenerateVoxelData(*file, 0, &error) : std::nullopt;
        quads = data ? MeshOnce(*data, kind, spread) : -1;
        state.PauseTiming();
        data.reset();  // the grid and its cache are freed untimed
        state.ResumeTiming();
    }
    state.counters["quads"] = quads;
}

void GridMemory(benchmark::State& state, const VoxelData* source) {
    size_t bytes = 0;
    for (auto _ : state) bytes = source->Blocks->MemoryBytes();
    state.counters["bytes_per_cell"] = double(bytes) / double(source->CellCount());
    state.counters["bytes_per_filled"] = double(bytes) / double(std::max(1, source->Blocks->ActiveCount()));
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
    // The pool the worker rows use: 8 workers.
    engine::JobSystem::SetWorkerCount(8);
    struct Grid {
        const char* name;
        const VoxelData* (*get)();
    };
    const Grid grids[] = {{"Flats128", [] { return &Flats(); }},
                          {"Office128", [] { return &OfficeBlock(); }},
                          {"Terrain64", [] { return &Terrain64(); }},
                          {"Terrain62", [] { return &Terrain62(); }}};
    for (const Grid& g : grids) {
        const VoxelData* grid = g.get();
        std::string n = g.name;
        benchmark::RegisterBenchmark((n + "/GridMemory").c_str(), GridMemory, grid)->Iterations(1);
        benchmark::RegisterBenchmark((n + "/PlainScan/OneThread").c_str(), PlainScan, grid)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (Kind k : {Kind::Safe, Kind::Normal, Kind::Fast})
            for (bool spread : {false, true}) {
                if (k == Kind::Safe && spread) continue;  // Safe always runs on one worker
                std::string tag = std::string("/") + KindName(k) + (spread ? "/Workers8" : "/OneThread");
                for (auto* b :
                     {benchmark::RegisterBenchmark((n + "/Cold" + tag).c_str(), Cold, grid, k, spread),
                      benchmark::RegisterBenchmark((n + "/Warm" + tag).c_str(), Warm, grid, k, spread),
                      benchmark::RegisterBenchmark((n + "/OneHit" + tag).c_str(), OneHit, grid, k, spread)})
                    b->Unit(benchmark::kMillisecond)->UseRealTime();
            }
        for (bool spread : {false, true}) {
            const std::string tag = spread ? "/Workers8" : "/OneThread";
            for (auto* b : {benchmark::RegisterBenchmark((n + "/WarmParts" + tag).c_str(), WarmParts, grid, spread),
                            benchmark::RegisterBenchmark((n + "/OneHitParts" + tag).c_str(), OneHitParts, grid,
                                                         spread, false),
                            benchmark::RegisterBenchmark((n + "/OneHitPartMeshes" + tag).c_str(), OneHitParts,
                                                         grid, spread, true)})
                b->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("Flats128/ReadVox", ReadVox)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (bool spread : {false, true})
        benchmark::RegisterBenchmark(spread ? "Flats128/NewGridFromVox/Fast/Workers8"
                                            : "Flats128/NewGridFromVox/Fast/OneThread",
                                     NewGridFromVox, Kind::Fast, spread)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

const int kRegistered = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), Register(), 0);

}  // namespace
