// Progress through the run: the tutorial levels lead into the regular ones, which wrap around; the
// displayed level and the cash reward follow the saved counters.

#include "GameRun.h"

#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

const std::string kCounterFrame = "Canvas/Safe Area/In-Game Screen/Enemy Counter Frame";

TEST(Progress, TheTutorialLeadsIntoTheRegularLevelsWhichWrapAround) {
    struct Step {
        const char* level;
        int displayed;
        bool counterShown;
    };
    const Step steps[] = {
        {"Tutorial 1", 1, true}, {"Tutorial 2", 2, true}, {"Tutorial 3", 3, false}, {"Level 1", 4, true},
        {"Level 2", 5, true},    {"Level 3", 6, false},   {"Level 4", 7, true},    {"Level 5", 8, true},
        {"Level 6", 9, true},    {"Level 7", 10, false},  {"Level 8", 11, false},  {"Level 9", 12, false},
        {"Level 10", 13, true},  {"Level 11", 14, true},  {"Level 12", 15, true},  {"Level 13", 16, true},
        {"Boss 2", 17, false},   {"Boss 3", 18, false},   {"Combo 2", 19, true},   {"Combo 3", 20, true},
        {"Combo 4", 21, true},   {"Boss 4", 22, false},   {"Level 1", 23, true},
    };
    test::GameRun run;
    run.LaunchToLevel();
    std::vector<std::string> expectedEvents;
    int coins = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        ASSERT_EQ(run.LevelName(), std::string(s.level) + "(Clone)");
        EXPECT_EQ(GameManager::DisplayedLevel(), s.displayed);
        EXPECT_EQ(run.Game().InTutorialLevel, s.displayed <= 3);
        run.TouchPlayfield();
        run.Frames(1);
        EXPECT_EQ(run.IsShown(kCounterFrame), s.counterShown)
            << "Boss, Rescue and Runner levels hide the counter";
        int reward = run.Game().CashReward();
        run.WinLevel();
        EXPECT_EQ(Vantora::CurrencyManager::Coins() - run.coinsBeforeCollect, reward) << "the win screen pays the reward";
        coins = Vantora::CurrencyManager::Coins();
        std::string name = fmt::format("Level_{:03d}", s.displayed);
        expectedEvents.push_back("Start " + name);
        expectedEvents.push_back("Complete " + name);
    }
    EXPECT_EQ(run.ProgressionEvents(), expectedEvents);
    EXPECT_EQ(run.Saved(Vantora::CurrencyManager::PREFS_COINS), coins) << "every payment is saved";
    EXPECT_EQ(run.Saved(LevelManager::PREFS_TUTORIAL_LEVEl), 4)
        << "the tutorial counter stops past the tutorial";
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), 21);
    EXPECT_EQ(run.Saved(LevelManager::PREFS_BOSSES_KILLED, 0), 6) << "the won Boss levels, the tutorial's too";
}

TEST(Progress, TheDisplayedLevelAndTheCashRewardFollowTheSavedCounters) {
    struct Case {
        int tutorial, level;
        const char* shown;
        bool inTutorial;
        int displayed, reward;  // BaseReward 100, RewardIncrement 20 every 5 displayed levels
    };
    const Case cases[] = {
        {1, 1, "Tutorial 1", true, 1, 100}, {3, 1, "Tutorial 3", true, 3, 100},
        {4, 1, "Level 1", false, 4, 100},   {4, 2, "Level 2", false, 5, 100},
        {4, 3, "Level 3", false, 6, 120},   {4, 4, "Level 4", false, 7, 120},
        {4, 8, "Level 8", false, 11, 140},  {4, 9, "Level 9", false, 12, 140},
        {4, 10, "Level 10", false, 13, 140}, {4, 13, "Level 13", false, 16, 160},
        {4, 14, "Boss 2", false, 17, 160},   {4, 19, "Boss 4", false, 22, 180},
        {4, 20, "Level 1", false, 23, 180},  {4, 997, "Level 9", false, 1000, 4080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("tutorial {} level {}", c.tutorial, c.level));
        test::GameRun run;
        run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, c.tutorial);
        run.Save(LevelManager::PREFS_LEVEL, c.level);
        run.LaunchToLevel();
        EXPECT_EQ(run.LevelName(), std::string(c.shown) + "(Clone)");
        EXPECT_EQ(run.Game().InTutorialLevel, c.inTutorial);
        EXPECT_EQ(GameManager::DisplayedLevel(), c.displayed);
        EXPECT_EQ(run.Game().CashReward(), c.reward);
        run.TouchPlayfield();
        EXPECT_EQ(run.ProgressionEvents().back(), fmt::format("Start Level_{:03d}", c.displayed));
    }
}

// After three won tutorial levels the tutorial counter is 4, so regular level n shows 3 + n.
TEST(Progress, RegularCounterFourAfterTheTutorialShowsLevelSeven) {
    test::GameRun run;
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 4);
    run.LaunchToLevel();
    EXPECT_EQ(GameManager::DisplayedLevel(), 7);
}

TEST(Progress, TheWinScreenPaysTheLevelsCashReward) {
    test::GameRun run;
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, 7);  // displayed level 10: 100 + 20
    run.LaunchToLevel();
    run.TouchPlayfield();
    run.DefeatEnemies();
    run.CollectHostages();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    run.Frames(1);
    EXPECT_EQ(run.TextOf("Canvas/Safe Area/End Screen/Win Screen/Reward"), "120");
    run.SettleDroppedCash();
    int dropped = Vantora::CurrencyManager::Coins();  // the cash the kills dropped
    run.Tap("Canvas/Safe Area/End Screen/Win Screen/Collect Button");
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), dropped + 120);
    EXPECT_EQ(run.Saved(Vantora::CurrencyManager::PREFS_COINS), dropped + 120);
}

}  // namespace
