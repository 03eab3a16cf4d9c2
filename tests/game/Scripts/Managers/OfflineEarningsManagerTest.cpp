// The reward for time away: its formula, when it is offered, paying it, and the saved leave time.

#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/OfflineEarningsManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using engine::WallClock;
using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;

// Checks the reward for time away first as a plain function of seconds and level, then through a
// manager whose clock, saved leave time and game state the tests control. Both parts share the
// tuning built here. The saved time has to be stored before the scene is opened, since opening is
// when a new run decides whether to offer. An offer moves the state from PreGame to Menu and
// collecting moves it back; the later tests pause or quit, move the clock on and let the same
// manager return.
OfflineEarningsData Tuning() {
    OfflineEarningsData d;
    d.CashEarnedPerSecond = 0.5f;
    d.MinSecondsRequired = 60.0f;
    d.MinimumCashReward = 100;
    d.MaximumCashReward = 1000;
    d.CashRewardIncrement = 50;
    return d;
}

TEST(OfflineEarningsManager, TheRewardGrowsWithTheTimeAwayUpToItsCap) {
    struct Case {
        const char* name;
        double seconds;
        int level;
        std::optional<int> reward;
    };
    // The expected values are 100, plus 50 per level above the first, plus half a coin for each
    // second beyond 60, capped at 1000 plus the same level bonus. Ten minutes give 100 + 540 x 0.5
    // = 370; an hour would give 1870 and is cut to 1000. The cap has to apply before the
    // conversion to int, because 1e30 does not fit in one.
    const Case cases[] = {
        {"exactly the minimum", 60.0, 1, 100},
        {"the minimum at level 3", 60.0, 3, 200},
        {"just below the minimum", 59.5, 1, std::nullopt},
        {"a negative span (clock set back)", -3600.0, 1, std::nullopt},
        {"an hour", 3600.0, 1, 1000},
        {"ten minutes", 600.0, 1, 370},
        {"a half rounds to even, down", 65.0, 1, 102},
        {"a half rounds to even, up", 67.0, 1, 104},
        {"a very long absence pays the cap", 1.0e9, 1, 1000},
        {"the cap grows with the level", 1.0e9, 3, 1100},
        {"longer than any int", 1.0e30, 2, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfflineEarningsManager::RewardFor(Tuning(), c.seconds, c.level), c.reward);
    }
}

// An offline earnings manager over the tuning above, with its screen, on a clock the test sets.
struct OfflineScene : test::FlowWorld {
    OfflineScene() {
        // The source reads the member each time it is called, so changing now moves the clock. It
        // holds this scene's address, which is why the destructor takes it out again.
        WallClock::SetSourceForTests([this] { return now; });
        // The manager makes no offer while a menu is up, so a scene has to begin in PreGame.
        StateManager::SetState(State::PreGame);
    }
    ~OfflineScene() { WallClock::SetSourceForTests(nullptr); }

    // Fractions of a second are cut off, and a negative argument stores a time in the future.
    void LeftSecondsAgo(double seconds) {
        engine::Prefs::SetString(OfflineEarningsManager::PREFS_PREVIOUS_TIME,
                                 WallClock::FormatDateTime(now - std::chrono::seconds(static_cast<long long>(seconds))));
    }

    OfflineEarningsManager* Open() {
        // The object stays inactive until the data, screen and display are set, so the manager
        // cannot start with empty fields.
        engine::GameObject* o = Child("Offline Earnings", nullptr, false);
        m = o->AddComponent<OfflineEarningsManager>();
        m->data = engine::AssetRef<OfflineEarningsData>(std::make_shared<OfflineEarningsData>(Tuning()), "test");
        screen = Child("Screen", nullptr, false);
        m->offerScreen = screen;
        m->rewardDisplay = Child("Reward", screen)->AddComponent<engine::Text>();
        o->SetActive(true);
        Frames(1);
        return m;
    }

    WallClock::TimePoint now = WallClock::TimePoint(std::chrono::seconds(1'800'000'000));
    OfflineEarningsManager* m = nullptr;
    engine::GameObject* screen = nullptr;
};

TEST(OfflineEarningsManager, ARunStartedAfterAnHourOffersTheRewardUntilCollected) {
    OfflineScene s;
    s.LeftSecondsAgo(3600);
    // Level 2 raises the cap to 1050, and an hour away is more than enough to reach it.
    engine::Prefs::SetInt(UpgradeManager::PREFS_OFFLINE_EARNINGS_LEVEL, 2);
    CurrencyManager::SetCoins(10);
    s.Open();
    EXPECT_EQ(StateManager::currentState, State::Menu);
    EXPECT_TRUE(s.screen->ActiveSelf());
    EXPECT_EQ(s.m->rewardDisplay->GetText(), "1050");

    s.m->CollectReward();
    s.m->CollectReward();  // a second tap pays nothing
    // 10 + 1050; a second payment would show as 2110.
    EXPECT_EQ(CurrencyManager::Coins(), 1060);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_FALSE(s.screen->ActiveSelf());

    s.m->CalculateReward();
    EXPECT_EQ(StateManager::currentState, State::PreGame) << "once per return";
}

TEST(OfflineEarningsManager, NoRewardForShortBrokenOrFutureTimes) {
    struct Case {
        const char* name;
        // Runs after the scene exists but before it is opened, so the manager meets the stored
        // value when it starts.
        std::function<void(OfflineScene&)> stored;
    };
    const Case cases[] = {
        {"no saved time", [](OfflineScene&) {}},
        {"a short absence", [](OfflineScene& s) { s.LeftSecondsAgo(59); }},
        {"text that is no time", [](OfflineScene&) {
             engine::Prefs::SetString(OfflineEarningsManager::PREFS_PREVIOUS_TIME, "Tuesday, about noon");
         }},
        {"a time in the future", [](OfflineScene& s) { s.LeftSecondsAgo(-7200); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scene so that it also catches what is logged while the scene is
        // built and opened.
        engine::LogCapture log;
        OfflineScene s;
        c.stored(s);
        s.Open();
        EXPECT_EQ(StateManager::currentState, State::PreGame);
        EXPECT_FALSE(s.screen->ActiveSelf());
        // Unreadable saved text counts as ordinary input: it may leave a warning, but not an
        // error.
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

        // The next pause replaces whatever was there by now.
        s.m->OnApplicationPause(true);
        EXPECT_EQ(engine::Prefs::GetString(OfflineEarningsManager::PREFS_PREVIOUS_TIME), WallClock::FormatDateTime(s.now));
        // The fallback of -1 tells a written 0 apart from a key that was never saved.
        EXPECT_EQ(engine::Prefs::GetInt(OfflineEarningsManager::PREFS_GAME_ALREADY_RUNNING, -1), 0);
    }
}

TEST(OfflineEarningsManager, PauseAndReturnOfferTheTimeInBetween) {
    OfflineScene s;
    s.Open();
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    s.m->OnApplicationPause(true);
    // Ten minutes after the pause the return pays 100 + 540 x 0.5 = 370.
    s.now += std::chrono::minutes(10);
    s.m->OnApplicationPause(false);
    EXPECT_EQ(StateManager::currentState, State::Menu);
    EXPECT_EQ(s.m->Reward(), 370);
}

TEST(OfflineEarningsManager, AReturnDuringAMenuScreenWaitsForTheNextStart) {
    OfflineScene s;
    s.Open();
    s.m->OnApplicationQuit();
    EXPECT_FALSE(OfflineEarningsManager::GameAlreadyRunning());
    s.now += std::chrono::minutes(10);
    StateManager::SetState(State::Menu);  // the bonus offer is up
    s.m->OnApplicationPause(false);
    EXPECT_FALSE(s.m->Offered());
    EXPECT_FALSE(OfflineEarningsManager::GameAlreadyRunning()) << "left unset for a later start";
    StateManager::SetState(State::PreGame);
    // The time still counts from the quit, hence 370 again. Had the return under the menu set the
    // running mark, this call would offer nothing.
    s.m->CalculateReward();
    EXPECT_TRUE(s.m->Offered());
    EXPECT_EQ(s.m->Reward(), 370);
}

TEST(OfflineEarningsManager, AMarkLeftByARunThatWasKilledDoesNotHoldBackTheReward) {
    OfflineScene s;
    s.LeftSecondsAgo(3600);
    engine::Prefs::SetInt(OfflineEarningsManager::PREFS_GAME_ALREADY_RUNNING, 1);  // no pause or quit came
    s.Open();
    EXPECT_TRUE(s.m->Offered());
    // The stored mark is 1 both before and after opening, so the stored value alone cannot show
    // whether this run set it. The offer proves that a mark found at the start does not block the
    // reward.
    EXPECT_EQ(engine::Prefs::GetInt(OfflineEarningsManager::PREFS_GAME_ALREADY_RUNNING), 1);
    EXPECT_TRUE(OfflineEarningsManager::GameAlreadyRunning()) << "this run's own mark counts";
}

}  // namespace
