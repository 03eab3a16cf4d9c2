// Frames per second of the render test scene at 540x960: with GL in a hidden window (software GL
// under Xvfb gives only relative figures), and the headless pass alone (culling, sorting, effect
// geometry) for comparison.

#include "tests/engine/render/RenderTestScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void RunScene(benchmark::State& state, Window* window, bool smoothEdges) {
    World world;
    auto* render = world.AddSubsystem<RenderSystem>(window);
    render->smoothEdges = smoothEdges;
    test::RenderTestScene::Build();
    world.StepFrames(3);
    render->WaitForGpu();
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        render->WaitForGpu();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = render->Stats().drawCalls;
    state.counters["triangles"] = render->Stats().triangles;
    state.SetLabel(std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) + " " +
                   render->Description());
}

void BM_RenderTestSceneGl(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    WindowOptions options;
    options.hidden = true;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError("no display for a GL context (run under xvfb-run)");
        return;
    }
    RunScene(state, window.get(), state.range(0) != 0);
}
BENCHMARK(BM_RenderTestSceneGl)->Arg(1)->Arg(0)->ArgName("smooth")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderTestSceneHeadless(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Screen::ResetToHeadless();
    RunScene(state, nullptr, false);
}
BENCHMARK(BM_RenderTestSceneHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
