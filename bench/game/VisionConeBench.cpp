// The vision cones of a crowded guard level: ten gun guards from the shipped template across the lane
// of the shipped ground, among pillars, crates and barriers, each cone casting its 120 rays and
// rebuilding its fan. Cones times one frame of all ten cones (the batched rays of the game); SingleRays
// casts the same fans one ray at a time, for comparison. Headless.
//
//   build/<dir>/bench/game/bench_game --benchmark_filter=Cones

#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/EngineRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "game/Registry.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/foundation/GameLayers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using engine::Vector3;

namespace {

struct GuardLevel {
    GuardLevel() {
        Vantora::GameLayers::Install();
        engine::RegisterEngineComponents(registry);
        RegisterGameComponents(registry);
        engine::ComponentRegistry::Install(&registry);
        library = std::make_unique<engine::ContentLibrary>(registry, RAZORLINE_CONTENT_DIR);
        world = std::make_unique<engine::World>();
        world->AddSubsystem<engine::Physics>();
        auto at = [&](const char* path, const Vector3& p, float yaw = 0.0f) {
            engine::Instantiate(library->LoadTemplate(path), p, engine::Quaternion::Euler(0, yaw, 0));
        };
        at("templates/level/Ground.json", {0, 0, 0});
        for (int i = 0; i < 4; ++i) {
            at("templates/level/Pillar.json", {i % 2 ? 4.3f : -4.3f, 0, -15.0f + 9.0f * i});
            at("templates/level/Crate.json", {i % 2 ? -4.3f : 4.3f, 0, -10.0f + 9.0f * i});
            at("templates/level/Barrier.json", {0.0f, 0, -6.0f + 9.0f * i}, 90);
        }
        for (int i = 0; i < 10; ++i)
            at("templates/level/Gun Guard.json", {i % 2 ? 2.5f : -2.5f, 0, -18.0f + 4.0f * i}, 40.0f * i);
        world->Step(1.0f / 60.0f);  // the guards' start-up: their cones are set up
        cones = world->FindObjectsOfType<VisionCone>();
    }
    ~GuardLevel() {
        world.reset();
        engine::ComponentRegistry::Install(nullptr);
    }

    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLibrary> library;
    std::unique_ptr<engine::World> world;
    std::vector<VisionCone*> cones;
};

void Cones(benchmark::State& state) {
    GuardLevel level;
    for (auto _ : state)
        for (VisionCone* cone : level.cones) cone->LateUpdate();
    state.counters["cones"] = static_cast<double>(level.cones.size());
    state.counters["rays"] = static_cast<double>(level.cones.size() * 120);
}
BENCHMARK(Cones)->Unit(benchmark::kMicrosecond);

void SingleRays(benchmark::State& state) {
    GuardLevel level;
    engine::Physics& physics = engine::Physics::Get();
    for (auto _ : state) {
        for (VisionCone* cone : level.cones) {
            engine::Transform& t = cone->GetTransform();
            std::vector<float> angles = VisionCone::RayAngles(cone->coneResolution, cone->AngleRadians());
            for (float a : angles) {
                engine::RaycastHit hit;
                Vector3 dir = t.Forward() * std::cos(a) + t.Right() * std::sin(a);
                benchmark::DoNotOptimize(physics.Raycast(t.Position(), dir, hit, cone->Range(), cone->obstructingLayer,
                                                         engine::QueryTriggerInteraction::Ignore));
            }
        }
    }
}
BENCHMARK(SingleRays)->Unit(benchmark::kMicrosecond);

}  // namespace
