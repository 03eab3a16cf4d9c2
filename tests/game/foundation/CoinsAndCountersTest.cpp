/*
 * Checks the saved coin balance, the level counters and the scene switches built on them. The
 * managers keep their values in static state backed by the preference store, so the fixture clears
 * the store and both managers before each test. Tests that need a starting value write it to the
 * store before the manager is first asked, because a counter is loaded once and later changes go
 * from memory to the store. The scene tests run a small world with a loader that accepts every
 * scene and count the loads.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <climits>

using namespace engine;
using namespace Vantora;
using Vantora::UI::LevelManager;

namespace {
class Foundation : public ::testing::Test {
protected:
    // The managers hold static state that would outlast a test, so clearing the store alone would
    // leave old balances and counters in memory.
    void SetUp() override {
        Prefs::ResetForTests();
        CurrencyManager::ResetForTests();
        LevelManager::ResetForTests();
    }
};
}  // namespace

TEST_F(Foundation, FreshInstallDefaults) {
    EXPECT_EQ(CurrencyManager::Coins(), 0);
    EXPECT_EQ(LevelManager::CurrentLevel(), 1);
    EXPECT_EQ(LevelManager::CurrentTutorialLevel(), 1);
    EXPECT_EQ(LevelManager::CurrentDestructionLevel(), 1);
    EXPECT_EQ(LevelManager::BossesKilled(), 0);
    // Asking for the balance above must not create the key; a default is reported without being
    // stored.
    EXPECT_FALSE(Prefs::HasKey("Coins"));
}

TEST_F(Foundation, CoinOperationsWriteAndNotify) {
    Prefs::SetInt("Coins", 100);
    std::vector<int> told;
    CurrencyManager::coinsChanged().Connect([&](int v) { told.push_back(v); });
    struct Step {
        const char* what;
        int amount;
        bool spend;
        bool ok;
        int balance;
    };
    // From 100 the balance runs 150, -50, -50, 20, 20, 20, 0. An add may take it below zero, while
    // a spend is refused if it is negative or more than the balance. Spending zero succeeds and
    // still notifies.
    for (Step s : {Step{"add", 50, false, true, 150}, Step{"add negative", -200, false, true, -50},
                   Step{"spend below zero", 10, true, false, -50}, Step{"add back", 70, false, true, 20},
                   Step{"spend negative", -5, true, false, 20}, Step{"spend zero", 0, true, true, 20},
                   Step{"spend all", 20, true, true, 0}}) {
        size_t before = told.size();
        // The comma expression counts every add as a success, so adds and spends share the checks
        // below.
        bool ok = s.spend ? CurrencyManager::SpendCoins(s.amount) : (CurrencyManager::AddCoins(s.amount), true);
        EXPECT_EQ(ok, s.ok) << s.what;
        EXPECT_EQ(CurrencyManager::Coins(), s.balance) << s.what;
        EXPECT_EQ(Prefs::GetInt("Coins"), s.balance) << s.what;
        EXPECT_EQ(told.size(), before + (s.ok ? 1 : 0)) << s.what;
        if (s.ok) {
            EXPECT_EQ(told.back(), s.balance) << s.what;
        }
    }
    CurrencyManager::SetCoins(999);  // assignment: no write, no notification
    // The store still holds the 0 from the last spend, and the five notifications are the five
    // steps that succeeded.
    EXPECT_EQ(Prefs::GetInt("Coins"), 0);
    EXPECT_EQ(told.size(), 5u);
}

TEST_F(Foundation, AddsSaturateInsteadOfOverflowing) {
    Prefs::SetInt("Coins", INT_MAX - 5);
    Prefs::SetInt("BossesKilled", INT_MAX);
    CurrencyManager::AddCoins(100);
    EXPECT_EQ(CurrencyManager::Coins(), INT_MAX);
    // INT_MAX plus INT_MIN is -1, which still fits. The second add would pass the lower limit and
    // stops at INT_MIN.
    CurrencyManager::AddCoins(INT_MIN);
    CurrencyManager::AddCoins(INT_MIN);
    EXPECT_EQ(CurrencyManager::Coins(), INT_MIN);
    LevelManager::BossKilled();
    EXPECT_EQ(LevelManager::BossesKilled(), INT_MAX);
}

TEST_F(Foundation, CountersLoadOnceAndWriteTheirKeys) {
    Prefs::SetInt("Level", 4);
    Prefs::SetInt("TutorialLevel", 3);
    EXPECT_EQ(LevelManager::CurrentLevel(), 4);
    Prefs::SetInt("Level", 40);  // the store is not read again
    EXPECT_EQ(LevelManager::CurrentLevel(), 4);
    // The counter goes from the 4 in memory to 5 and overwrites the 40 placed in the store behind
    // its back.
    LevelManager::AddLevel();
    LevelManager::AddTutorialLevel();
    LevelManager::AddDestructionLevel();
    LevelManager::BossKilled();
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    EXPECT_EQ(Prefs::GetInt("TutorialLevel"), 4);
    // No value was stored for this counter, so it starts from its default of 1; the boss count
    // starts from 0.
    EXPECT_EQ(Prefs::GetInt("DestructionLevel"), 2);
    EXPECT_EQ(Prefs::GetInt("BossesKilled"), 1);
}

TEST_F(Foundation, StoredCountersBelowOneReadAsOne) {
    Prefs::SetInt("Level", 0);
    Prefs::SetInt("TutorialLevel", -3);
    // The capture has to be open before the first read, since that is when the stored value is
    // loaded and the complaint logged.
    LogCapture log;
    EXPECT_EQ(LevelManager::CurrentLevel(), 1);
    EXPECT_EQ(LevelManager::CurrentTutorialLevel(), 1);
    EXPECT_TRUE(log.Contains("\"TutorialLevel\" is -3"));
}

TEST_F(Foundation, SceneSwitchingByBuildIndex) {
    World world;
    // The loader accepts any index, so only the order of the names matters: Loading is 0, Main 1
    // and Duel 2.
    world.Scenes().SetLoader([](int, Scene&) { return true; }, {"Loading", "Main", "Duel"});
    world.LoadSceneNow(0);
    struct Case {
        void (*call)();
        int expected;
    };
    for (Case c : {Case{&LevelManager::LoadMainScene, 1}, Case{&LevelManager::LoadSecondaryScene, 2},
                   Case{&LevelManager::ReloadScene, 2}}) {
        c.call();
        // The index is checked after a step, which gives a requested load its chance to run.
        world.Step(1.0f / 60);
        EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), c.expected);
    }
    // One direct load and three requests. The reload counts too, although the active index stays
    // at 2.
    EXPECT_EQ(world.Scenes().LoadCount(), 4);
}

TEST_F(Foundation, ReloadOutsidePlayDoesNothing) {
    World world;
    world.Scenes().SetLoader([](int, Scene&) { return true; }, {"Only"});
    world.LoadSceneNow(0);
    Application::isPlaying = false;
    LevelManager::ReloadScene();
    // Play is switched back on before the step, so a reload that had been queued rather than
    // dropped would raise the count to 2. The flag is global, so this also restores it for later
    // tests.
    Application::isPlaying = true;
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Scenes().LoadCount(), 1);
}
