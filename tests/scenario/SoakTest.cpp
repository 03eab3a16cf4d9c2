// The soak run: from a fresh data folder the scripted player plays levels in a row through the real
// scenes, taking one revive per level; every level ends, won or lost, within its frame budget, and
// nothing crashes or logs an error. A short summary per level template is printed at the end, with the
// process's resident memory, so a long run shows whether anything grows level after level.
//
// CI plays 200 levels. For a long soak from the command line (scripts/soak.sh):
//   RAZORLINE_SOAK_LEVELS=1000 build/release/tests/scenario/scenario_soak

#include "GameRun.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

using test::LevelEnd;

struct Tally {
    int played = 0, won = 0, lost = 0, revives = 0, longest = 0;
    double gameSeconds = 0;
};

// A level count from the environment, else the default; anything but a positive number is refused
// loudly rather than silently soaking the default.
int SoakLevels(int fallback) {
    const char* text = std::getenv("RAZORLINE_SOAK_LEVELS");
    if (!text || !*text) return fallback;
    int levels = 0;
    const char* end = text + std::char_traits<char>::length(text);
    auto [ptr, ec] = std::from_chars(text, end, levels);
    if (ec != std::errc{} || ptr != end || levels <= 0) {
        ADD_FAILURE() << "RAZORLINE_SOAK_LEVELS: \"" << text << "\" is not a positive level count";
        return 0;
    }
    return levels;
}

// Resident and peak resident memory of this process in KiB (Linux), 0 where unknown.
struct Resident {
    long now = 0, peak = 0;
};

Resident ReadResident() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") status >> r.now;
        else if (key == "VmHWM:") status >> r.peak;
        status.ignore(1 << 10, '\n');
    }
    return r;
}

TEST(Soak, LevelsInARowEachEndWithinItsBudget) {
    const int levels = SoakLevels(200);
    ASSERT_GT(levels, 0);
    constexpr int kBudget = 60 * 120;  // frames of one level, from its start touch
    // Memory is compared from this level on: the first levels still fill caches (templates, meshes).
    const int settledLevel = std::min(100, levels);
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.LaunchToLevel();
    test::ScriptedPlayer player(run, {.maxFrames = kBudget, .revives = 1, .everyFrame = {}});
    std::map<std::string, Tally> byLevel;
    int won = 0;
    long frames = 0;
    Resident settled;
    for (int i = 0; i < levels; ++i) {
        test::LevelResult result = player.Play();
        // A soft-lock: the level neither ended nor let the player progress within its budget.
        ASSERT_NE(result.end, LevelEnd::TimedOut)
            << "level " << i + 1 << " (" << result.level << ") did not end in " << kBudget << " frames: " << result.note;
        Tally& t = byLevel[result.level];
        ++t.played;
        (result.end == LevelEnd::Won ? t.won : t.lost) += 1;
        t.revives += result.revives;
        t.longest = std::max(t.longest, result.frames);
        t.gameSeconds += result.gameSeconds;
        won += result.end == LevelEnd::Won;
        frames += result.frames;
        ASSERT_TRUE(player.Leave(result)) << "after level " << i + 1 << " (" << result.level << "): " << player.Problem();
        if (i + 1 == settledLevel) settled = ReadResident();
    }
    const Resident last = ReadResident();
    fmt::print("soak: {} levels, {} won, {} lost, 0 soft-locks, {} frames of play\n", levels, won, levels - won,
               frames);
    const double growth = settled.now > 0 ? 100.0 * double(last.now - settled.now) / double(settled.now) : 0.0;
    fmt::print("soak: resident memory {:.1f} MiB at level {}, {:.1f} MiB at level {} ({:+.1f} %), peak {:.1f} MiB\n",
               settled.now / 1024.0, settledLevel, last.now / 1024.0, levels, growth, last.peak / 1024.0);
    for (const auto& [name, t] : byLevel)
        fmt::print("  {:<12} played {:>3}  won {:>3}  lost {:>2}  revives {:>2}  longest {:>5} frames  mean {:.1f} s\n",
                   name, t.played, t.won, t.lost, t.revives, t.longest, t.gameSeconds / t.played);
}

}  // namespace
