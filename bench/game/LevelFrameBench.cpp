// Frame time of a level played headless through the real scenes (start-up scene, main scene, the level's
// own spawner and controls) by the scenario tests' scripted player, from its start touch to the win screen.
// A frame is the world's 1/60 s step alone (GameRun::stepTimes): the game's frame, without the scripted
// player's steering and looking round between frames. player_mean_ms and player_p99_ms count those too,
// as every figure before 5 Jan 2027 below did.
//
//   build/<dir>/bench/game/bench_level
//
// Level 4 and Rampage 2. Counters (milliseconds, median over the runs): mean, p99, max, and the mean of
// the first and the last 100 frames, which shows whether a level's cost grows as its kills accumulate;
// the last 100 hold the last kills' bodies still falling, so rested100 is the mean of 100 frames five
// seconds after the win, with every body of the level lying asleep (and the win screen up).
//
// BM_StartScreenIdle: 3,000 frames of the start screen with nobody touching it; mean and p99 per frame.
// Load average about 9 (4 Jan 2027), medians of three runs, ms:
//                                                           mean    p99
//   before                                                  0.038   0.057
//   rectangles resolved once, routing on the frame's layout  0.031   0.051
//
// Level 4 on the 15-core build machine, Release, load average about 25 (4 Jan 2027), ms:
//                                        mean   p99   max   first 100  last 100
//   before                               0.44   0.84  2.5   0.24       0.59
//   headless: nothing posed or listed    0.33   0.77  2.4   0.11       0.49
//   contacts without allocation          0.30   0.67  2.5   0.10       0.46
//   world matrices kept                  0.29   0.68  2.3   0.09       0.45
//   component lookups by type number     0.27   0.61  2.4   0.07       0.43
//   dead bodies at rest asleep (load 20)  0.17   0.44  2.0   0.08       0.21
//   every branch merged (load 2.4)       0.20   0.50  4.7   -          0.24
//
// Rampage 2 (30 enemies), load average about 60: mean 0.62, p99 1.24, max 2.8,
// first 100 0.20, last 100 0.41.
//
// Before and after, interleaved in one run, three runs each, medians, load average about 11 (4 Jan 2027):
// the animator's pose by bone number, searches that skip a kind nothing is and stop at the first found,
// the scripted player's hazards read in one walk, contact reports only to behaviours that take them. ms:
//                                        mean   p99   first 100  last 100
//   Level 4       before                 0.175  0.42  0.078      0.221
//                 after                  0.144  0.39  0.046      0.201
//   Rampage 2     before                 0.635  1.22  0.196      0.586
//                 after                  0.533  1.09  0.101      0.573
//   start screen  before                 0.029  0.044
//                 after                  0.021  0.025
// Rampage 2's frame is now mostly the physics step of the bodies thrown by its kills (Bullet's
// narrowphase and solver, about 60 %), which none of these touch.
//
// Headless runs that read no frame list nothing (listUndrawnFrames off in the scripted runs), a transform's
// move one scene edit for its subtree: before and after interleaved in one run, three runs each, medians,
// load average 12-14 (5 Jan 2027), ms:
//                                        mean   p99   first 100  last 100
//   Level 4       before                 0.153  0.40  0.053      0.191
//                 after                  0.137  0.38  0.038      0.180
//   Rampage 2     before                 0.566  1.07  0.126      0.588
//                 after                  0.512  0.97  0.082      0.561
//   start screen  before                 0.027  0.043
//                 after                  0.017  0.019
// The narrowphase spread over the job system (same contacts, same order) took its pass from about 0.15 to
// 0.10 ms a step but left Rampage 2's frame where it was (0.55 ms either way); see docs/physics.md.
//
// The world's step alone, and with the player (player_mean_ms): contacts sorted by runs of one pair
// instead of point by point, handle lookups inline, bodies put parents first without allocating, a
// bone's pose one change. Before and after interleaved in one run, three runs each, pinned to one core,
// medians, load average 7.6-11 (5 Jan 2027), ms:
//                                        mean   p99   first 100  last 100  mean with player  p99 with
//   Level 4       before                 0.139  0.38  0.034      0.182     0.144             0.39
//                 after                  0.136  0.38  0.033      0.178     0.141             0.38
//   Rampage 2     before                 0.506  1.12  0.069      0.279     0.524             1.15
//                 after                  0.496  1.12  0.069      0.270     0.514             1.14
//   start screen  before                 0.018  0.021
//                 after                  0.017  0.018
// The scripted player's share of a Rampage 2 frame is about 0.02 ms; the rest is still mostly the
// physics library's step (narrowphase and solver of the thrown bodies, about two thirds of it).
//
// Dead bodies in a pile come to rest (a twitching body allowed more the longer it lies; neither a rested
// bone nor a dropped blade holds its pile awake), contacts told only to objects taking that callback, and
// the above: the build of the morning (8d38c27, whose figures include the player) against the evening's,
// interleaved in one run, three runs each, pinned to one core, medians, load average 5.6-8 (5 Jan 2027,
// the machine in a slow phase: the same builds ran about 10 % faster at 03:04), ms:
//                                        mean   p99   first 100  last 100  rested 100  mean with player
//   Level 4       morning                0.158  0.47  0.044      0.20      -           -
//                 evening                0.136  0.39  0.038      0.17      0.087       0.141
//   Rampage 2     morning                0.578  1.28  0.094      0.31      -           -
//                 evening                0.432  1.01  0.085      0.32      0.175       0.453
// Rampage 2's physics step is then 38 % narrowphase and 48 % solver, for the bodies its kills throw;
// spreading the narrowphase over the job system made its frame slower (0.42 -> 0.44-0.47 ms).

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace {


struct FrameFigures {
    double mean = 0, p99 = 0, max = 0, first100 = 0, last100 = 0;
    int frames = 0;
};

double Mean(std::vector<double>::const_iterator begin, std::vector<double>::const_iterator end) {
    return begin == end ? 0.0 : std::accumulate(begin, end, 0.0) / static_cast<double>(end - begin);
}

FrameFigures Summarise(const std::vector<double>& frames) {
    FrameFigures f;
    if (frames.empty()) return f;
    f.frames = static_cast<int>(frames.size());
    f.mean = Mean(frames.begin(), frames.end());
    const auto edge = static_cast<std::ptrdiff_t>(std::min<std::size_t>(100, frames.size()));
    f.first100 = Mean(frames.begin(), frames.begin() + edge);
    f.last100 = Mean(frames.end() - edge, frames.end());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    f.max = sorted.back();
    f.p99 = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size())))];
    return f;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One play of the level's frame times in milliseconds: the world's steps alone (the game's frame), and
// from one of the player's frames to the next (the game's frame with the scripted player's steering).
struct Play {
    std::vector<double> steps, frames;
    std::vector<double> rested;  // 100 steps of the won level 5 s after its end, its dead at rest
    bool won = false;
};

Play PlayOnce(int level) {
    using Clock = std::chrono::steady_clock;
    test::GameRun run;  // headless, with the render step as the program has it
    test::StartRegular(run, level);
    Play play;
    play.steps.reserve(60 * 120);
    play.frames.reserve(60 * 120);
    Clock::time_point last = Clock::now();
    test::ScriptedPlayer player(run, {.everyFrame = [&] {
                                          Clock::time_point now = Clock::now();
                                          play.frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                                          last = Clock::now();
                                      }});
    run.stepTimes = &play.steps;
    last = Clock::now();
    test::LevelResult result = player.Play();
    run.stepTimes = nullptr;
    play.won = result.end == test::LevelEnd::Won;
    // Every kill's body has come to rest by now (its piles too): what a frame costs with all of the
    // level's dead lying there, against the first 100 frames with none.
    run.Frames(300);
    run.stepTimes = &play.rested;
    run.Frames(100);
    run.stepTimes = nullptr;
    return play;
}

void BM_LevelPlayed(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> mean, p99, max, first, last, frames, playMean, playP99, rested;
    bool allWon = true;
    for (auto _ : state) {
        Play play = PlayOnce(level);
        allWon = allWon && play.won;
        FrameFigures f = Summarise(play.steps);
        FrameFigures withPlayer = Summarise(play.frames);
        state.SetIterationTime(f.mean * f.frames / 1000.0);
        mean.push_back(f.mean);
        p99.push_back(f.p99);
        max.push_back(f.max);
        first.push_back(f.first100);
        last.push_back(f.last100);
        frames.push_back(f.frames);
        playMean.push_back(withPlayer.mean);
        playP99.push_back(withPlayer.p99);
        rested.push_back(Summarise(play.rested).mean);
    }
    if (!allWon) state.SkipWithError("the scripted player did not win the level");
    state.counters["mean_ms"] = Median(mean);
    state.counters["p99_ms"] = Median(p99);
    state.counters["max_ms"] = Median(max);
    state.counters["first100_ms"] = Median(first);
    state.counters["last100_ms"] = Median(last);
    state.counters["frames"] = Median(frames);
    // With the scripted player's steering and looking (what the counters above measured before).
    state.counters["player_mean_ms"] = Median(playMean);
    state.counters["player_p99_ms"] = Median(playP99);
    // The won level 5 s on, its dead at rest (the win screen showing).
    state.counters["rested100_ms"] = Median(rested);
}

// Level 4, and Rampage 2 (30 enemies), by their regular counters.
BENCHMARK(BM_LevelPlayed)->Arg(4)->Arg(test::LevelList::RegularNumber("Rampage 2"))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main scene's start screen waiting for its first touch, nobody touching: what an idle frame costs
// (the UI's layout and pointer routing are most of it).
void BM_StartScreenIdle(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    std::vector<double> mean, p99;
    for (auto _ : state) {
        test::GameRun run;
        run.LaunchToLevel();
        std::vector<double> frames;
        frames.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Clock::time_point start = Clock::now();
            run.Frames(1);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        FrameFigures f = Summarise(frames);
        state.SetIterationTime(f.mean * f.frames / 1000.0);
        mean.push_back(f.mean);
        p99.push_back(f.p99);
    }
    state.counters["mean_ms"] = Median(mean);
    state.counters["p99_ms"] = Median(p99);
}

BENCHMARK(BM_StartScreenIdle)->Arg(3000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
