// The soak run: from a fresh data folder the scripted player plays 200 levels in a row through the real
// scenes, taking one revive per level; every level ends, won or lost, within its frame budget, and
// nothing crashes or logs an error. A short summary per level template is printed at the end.

#include "GameRun.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using test::LevelEnd;

struct Tally {
    int played = 0, won = 0, lost = 0, revives = 0, longest = 0;
    double gameSeconds = 0;
};

TEST(Soak, TwoHundredLevelsInARowEachEndWithinItsBudget) {
    constexpr int kLevels = 200;
    constexpr int kBudget = 60 * 120;  // frames of one level, from its start touch
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.LaunchToLevel();
    test::ScriptedPlayer player(run, {.maxFrames = kBudget, .revives = 1, .everyFrame = {}});
    std::map<std::string, Tally> byLevel;
    int won = 0;
    long frames = 0;
    for (int i = 0; i < kLevels; ++i) {
        test::LevelResult result = player.Play();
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
    }
    fmt::print("soak: {} levels, {} won, {} lost, {} frames of play\n", kLevels, won, kLevels - won, frames);
    for (const auto& [name, t] : byLevel)
        fmt::print("  {:<12} played {:>3}  won {:>3}  lost {:>2}  revives {:>2}  longest {:>5} frames  mean {:.1f} s\n",
                   name, t.played, t.won, t.lost, t.revives, t.longest, t.gameSeconds / t.played);
}

}  // namespace
