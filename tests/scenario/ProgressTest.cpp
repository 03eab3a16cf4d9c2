// Progress through the run: the tutorial levels lead into the regular ones, which wrap around; the
// displayed level and the cash reward follow the saved counters.

#include "GameRun.h"
#include "LevelList.h"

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

// Launches the game from chosen saved counters and compares the level that opens, its displayed
// number, its reward, its logged events and the saved values with expected ones. One test plays
// the whole list in a single session, where each win loads the level that the next step checks.
// The others save the tutorial and level counters before launching, so that the launch starts from
// them. Both counters count from 1, and the tutorial counter decides until it passes the
// tutorial's last level.
const std::string kCounterFrame = "Canvas/Safe Area/In-Game Screen/Enemy Counter Frame";

// The level that the saved counters open: a tutorial level by its counter, then the regular list, wrapping.
std::string LevelOpenedBy(int tutorial, int level) {
    const auto& all = test::LevelList::All();
    // Both counters must be at least 1, as each is lowered by one to make an index. With three
    // tutorial levels, tutorial 3 gives all[2] and tutorial 4 falls through to the regular list.
    if (tutorial <= test::LevelList::TutorialCount()) return all[static_cast<size_t>(tutorial - 1)].name;
    const auto regular = test::LevelList::Regular();
    // The remainder does the wrapping: with 10 regular levels, level 10 gives index 9 and level 11
    // gives index 0 again.
    return regular[static_cast<size_t>(level - 1) % regular.size()].name;
}

TEST(Progress, TheTutorialLeadsIntoTheRegularLevelsWhichWrapAround) {
    struct Step {
        std::string level;
        int displayed;
        bool counterShown;
    };
    // Every listed level in order, then the first regular one again.
    std::vector<Step> steps;
    int bosses = 0;
    for (const test::ListedLevel& l : test::LevelList::All()) {
        // The size is read before the push, so the first entry gets displayed level 1 and the
        // numbers run on without a gap from the tutorial into the regular levels.
        steps.push_back({l.name, static_cast<int>(steps.size()) + 1,
                         l.type != "Boss" && l.type != "Rescue" && l.type != "Runner"});
        bosses += l.type == "Boss";  // the tutorial's too
    }
    // The list holds the tutorial levels first, so the index equal to their count is the first
    // regular level.
    const Step& first = steps[static_cast<size_t>(test::LevelList::TutorialCount())];
    // The new Step is built in full from `first` before the vector can grow. Growing may move the
    // elements, so `first` must not be used after this line.
    steps.push_back({first.level, static_cast<int>(steps.size()) + 1, first.counterShown});
    // The wrapped step wins the first regular level a second time, so if that is a Boss level it
    // counts twice.
    bosses += test::LevelList::Regular().front().type == "Boss";
    test::GameRun run;
    run.LaunchToLevel();
    std::vector<std::string> expectedEvents;
    int coins = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        ASSERT_EQ(run.LevelName(), s.level + "(Clone)");
        EXPECT_EQ(GameManager::DisplayedLevel(), s.displayed);
        EXPECT_EQ(run.Game().InTutorialLevel, s.displayed <= test::LevelList::TutorialCount());
        // A hidden skin's offer, met once past its level, is declined (an interstitial follows).
        ASSERT_TRUE(run.RunUntil([&] {
            // The decline is tried on every check, because the offer may come up some frames into
            // the wait. The wait ends only when neither the offer nor an ad is on screen, so the
            // touch below lands on the level.
            run.DeclineSkinOffer();
            return !run.IsShown("Canvas/Hidden Skin Screen") && !run.services.Ads().CurrentShowing();
        }));
        run.TouchPlayfield();
        run.Frames(1);
        EXPECT_EQ(run.IsShown(kCounterFrame), s.counterShown)
            << "Boss, Rescue and Runner levels hide the counter";
        // Read before the win, which moves the counters on: displayed level 5 pays 100, but once
        // it is won the next one, 6, would give 120.
        int reward = run.Game().CashReward();
        run.WinLevel();
        // Measured from the balance just before collecting, so that cash picked up during the
        // level is not taken for part of the reward.
        EXPECT_EQ(Vantora::CurrencyManager::Coins() - run.coinsBeforeCollect, reward) << "the win screen pays the reward";
        coins = Vantora::CurrencyManager::Coins();
        std::string name = fmt::format("Level_{:03d}", s.displayed);
        expectedEvents.push_back("Start " + name);
        expectedEvents.push_back("Complete " + name);
    }
    EXPECT_EQ(run.ProgressionEvents(), expectedEvents);
    EXPECT_EQ(run.Saved(Vantora::CurrencyManager::PREFS_COINS), coins) << "every payment is saved";
    EXPECT_EQ(run.Saved(LevelManager::PREFS_TUTORIAL_LEVEl), test::LevelList::TutorialCount() + 1)
        << "the tutorial counter stops past the tutorial";
    // The counter itself does not wrap, only the lookup does. It starts at 1 and rises once for
    // each regular win, the repeated first level included: 10 regular levels make 11 wins and
    // leave it at 12.
    EXPECT_EQ(run.Saved(LevelManager::PREFS_LEVEL), static_cast<int>(test::LevelList::Regular().size()) + 2);
    EXPECT_EQ(run.Saved(LevelManager::PREFS_BOSSES_KILLED, 0), bosses) << "the won Boss levels, the tutorial's too";
}

TEST(Progress, TheDisplayedLevelAndTheCashRewardFollowTheSavedCounters) {
    struct Case {
        int tutorial, level;
        bool inTutorial;
        int displayed, reward;  // BaseReward 100, RewardIncrement 20 every 5 displayed levels
    };
    // Past the tutorial the displayed level is 3 plus the level counter, and the reward gains 20
    // for each full five levels after the first: displayed 11 gives 10 / 5 = 2 steps, so 140, and
    // displayed 1000 gives 999 / 5 = 199 steps, so 4080.
    const Case cases[] = {
        {1, 1, true, 1, 100},      {3, 1, true, 3, 100},      {4, 1, false, 4, 100},   {4, 2, false, 5, 100},
        {4, 3, false, 6, 120},     {4, 4, false, 7, 120},     {4, 8, false, 11, 140},  {4, 9, false, 12, 140},
        {4, 10, false, 13, 140},   {4, 13, false, 16, 160},   {4, 14, false, 17, 160}, {4, 997, false, 1000, 4080},
        {4, static_cast<int>(test::LevelList::Regular().size()) + 1, false,
         static_cast<int>(test::LevelList::Regular().size()) + 4, -1},  // wraps to the first regular level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("tutorial {} level {}", c.tutorial, c.level));
        test::GameRun run;
        run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, c.tutorial);
        run.Save(LevelManager::PREFS_LEVEL, c.level);
        run.LaunchToLevel();
        EXPECT_EQ(run.LevelName(), LevelOpenedBy(c.tutorial, c.level) + "(Clone)");
        EXPECT_EQ(run.Game().InTutorialLevel, c.inTutorial);
        EXPECT_EQ(GameManager::DisplayedLevel(), c.displayed);
        // A reward of -1 marks the wrapping row, whose displayed level depends on the length of
        // the list, so no fixed amount is expected there.
        if (c.reward >= 0) {
            EXPECT_EQ(run.Game().CashReward(), c.reward);
        }
        ASSERT_TRUE(run.RunUntil([&] {
            run.DeclineSkinOffer();
            return !run.IsShown("Canvas/Hidden Skin Screen") && !run.services.Ads().CurrentShowing();
        }));
        run.TouchPlayfield();
        // Must be an ASSERT, since back() on an empty list below would be undefined.
        ASSERT_FALSE(run.ProgressionEvents().empty()) << "the touch started the level";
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
    // The level is played step by step here, not with WinLevel, so that the test can stop at the
    // win screen and read the reward before it is collected.
    run.DefeatEnemies();
    run.CollectHostages();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    run.Frames(1);
    EXPECT_EQ(run.TextOf("Canvas/Safe Area/End Screen/Win Screen/Reward"), "120");
    // Dropped cash has to be in the balance before it is read as the baseline, or cash arriving
    // later would be added to the 120.
    run.SettleDroppedCash();
    int dropped = Vantora::CurrencyManager::Coins();  // the cash the kills dropped
    run.Tap("Canvas/Safe Area/End Screen/Win Screen/Collect Button");
    EXPECT_EQ(Vantora::CurrencyManager::Coins(), dropped + 120);
    EXPECT_EQ(run.Saved(Vantora::CurrencyManager::PREFS_COINS), dropped + 120);
}

}  // namespace
