/*
 * Leaving the app stores the time and clears the running mark; Start and each resume go through
 * CalculateReward, which sets the mark and may open an offer. The offer lives in `_offered`,
 * `_reward` and `_previousState` until Pay closes it, restores the covered state and sends the
 * coins. RewardFor holds the arithmetic apart from clocks and screens.
 */
#include "game/Scripts/Managers/OfflineEarningsManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

using Vantora::State;
using Vantora::StateManager;

namespace {
// Whether this process has written the mark itself; what an earlier run left does not count.
bool g_markWrittenThisRun = false;
const engine::ProcessReset kReset([] { g_markWrittenThisRun = false; });
}  // namespace

void OfflineEarningsManager::Describe(engine::Fields<OfflineEarningsManager>& f) {
    f.Field("data", &OfflineEarningsManager::data);
    f.Field("rewardDisplay", &OfflineEarningsManager::rewardDisplay);
    f.Field("offerScreen", &OfflineEarningsManager::offerScreen);
    f.Field("rewardFlight", &OfflineEarningsManager::rewardFlight);
    f.Method("CalculateReward", &OfflineEarningsManager::CalculateReward);
    f.Method("CollectReward", &OfflineEarningsManager::CollectReward);
    f.Method("CollectDoubledReward", &OfflineEarningsManager::CollectDoubledReward);
}

bool OfflineEarningsManager::GameAlreadyRunning() {
    // Both parts are needed: the stored 1 may come from a killed run, and the flag alone is also
    // set when the mark is written as 0.
    return g_markWrittenThisRun && engine::Prefs::GetInt(PREFS_GAME_ALREADY_RUNNING, 0) == 1;
}

void OfflineEarningsManager::SetGameAlreadyRunning(bool running) {
    g_markWrittenThisRun = true;
    engine::Prefs::SetInt(PREFS_GAME_ALREADY_RUNNING, running ? 1 : 0);
}

std::optional<int> OfflineEarningsManager::RewardFor(const OfflineEarningsData& tuning, double secondsAway,
                                                     int offlineLevel) {
    float s = static_cast<float>(secondsAway);
    // Written as a negated comparison so that a NaN span is refused too; a span equal to the
    // minimum qualifies.
    if (!(tuning.MinSecondsRequired <= s)) return std::nullopt;
    // Level 1 adds nothing, and each further level raises base and cap alike. With a minimum
    // reward of 50, a maximum of 500 and an increment of 20, level 3 gives a base of 90 and a cap
    // of 540.
    long long k = offlineLevel - 1;
    long long base = tuning.MinimumCashReward + tuning.CashRewardIncrement * k;
    long long cap = tuning.MaximumCashReward + tuning.CashRewardIncrement * k;
    // Halves go to the even integer (the default rounding mode); a span long enough to pass the int range
    // is past any cap.
    float extra = std::nearbyint((s - tuning.MinSecondsRequired) * tuning.CashEarnedPerSecond);
    // The limit is tested before the cast, since converting a float beyond the range of long long
    // is undefined. With a base of 90 and a cap of 540, an extra of 50 pays 140 and an extra of
    // 970 pays 540.
    long long reward = extra >= 4.0e15f ? cap : base + static_cast<long long>(extra);
    reward = std::min(reward, cap);
    return static_cast<int>(std::clamp<long long>(reward, INT32_MIN, INT32_MAX));
}

void OfflineEarningsManager::Start() { CalculateReward(); }

void OfflineEarningsManager::OnApplicationPause(bool paused) {
    if (paused)
        WriteLeaveTime();
    else
        CalculateReward();
}

void OfflineEarningsManager::OnApplicationQuit() { WriteLeaveTime(); }

void OfflineEarningsManager::WriteLeaveTime() {
    engine::Prefs::SetString(PREFS_PREVIOUS_TIME, engine::WallClock::FormatDateTime(engine::WallClock::Now()));
    // Clearing the mark lets the next resume or start count this absence.
    SetGameAlreadyRunning(false);
    engine::Prefs::Save();
}

// A scene reloaded within the same run finds the mark set and stops at the first check. An offer
// still open on resume is left as it is, because its own Menu state ends the call.
void OfflineEarningsManager::CalculateReward() {
    // Another Menu-state screen is up: leave the mark unset so a later start may still pay.
    if (GameAlreadyRunning() || StateManager::currentState == State::Menu) return;
    // Set before the data and date checks, so a failed attempt is not repeated until the app has
    // been left again.
    SetGameAlreadyRunning(true);

    const OfflineEarningsData* tuning = data.Get();
    if (!tuning) return;
    engine::WallClock::TimePoint now = engine::WallClock::Now();
    // No saved time reads as now: nothing away.
    std::string stored = engine::Prefs::GetString(PREFS_PREVIOUS_TIME, engine::WallClock::FormatDateTime(now));
    std::optional<engine::WallClock::TimePoint> previous = engine::WallClock::ParseDateTime(stored);
    if (!previous) {
        engine::Log::Warning("OfflineEarningsManager: the saved leave time '{}' is not a date and time; no reward",
                             stored);
        return;
    }
    double seconds = std::chrono::duration<double>(now - *previous).count();
    std::optional<int> reward = RewardFor(*tuning, seconds, UpgradeManager::OfflineEarningsLevel());
    if (!reward) return;

    _reward = *reward;
    _offered = true;
    // Saved before the switch to Menu; the check at the top guarantees that this is not Menu
    // itself, so Pay can leave that state.
    _previousState = StateManager::currentState;
    StateManager::SetState(State::Menu);
    if (engine::Text* text = rewardDisplay.Get()) text->SetText(std::to_string(_reward));
    if (engine::GameObject* screen = offerScreen.Get()) screen->SetActive(true);
}

void OfflineEarningsManager::Pay(int coins) {
    // One payment per offer, however often the buttons are tapped.
    if (!_offered) return;
    _offered = false;
    // The flight is given the difference in balance, the amount really added, rather than the
    // amount asked for.
    int before = Vantora::CurrencyManager::Coins();
    Vantora::CurrencyManager::AddCoins(coins);
    int balance = Vantora::CurrencyManager::Coins();
    if (engine::GameObject* screen = offerScreen.Get()) screen->SetActive(false);
    StateManager::SetState(_previousState);
    // Its counter shows again with the state the offer covered; a doubled reward sends twice the coins.
    CoinFlight* flight = rewardFlight.Get();
    engine::Text* from = rewardDisplay.Get();
    if (flight && from && balance > before) {
        engine::Vector3 p = from->GetTransform().Position();
        // A doubled payment is recognised by being larger than the offer, as Pay takes only a coin
        // count.
        int count = coins > _reward ? 2 * flight->coins : flight->coins;
        flight->FromScreen({p.x, p.y}, count, balance - before, balance);
    }
}

void OfflineEarningsManager::CollectReward() { Pay(_reward); }

void OfflineEarningsManager::CollectDoubledReward() {
    AdManager* ads = AdManager::instance.Get();
    // No ad is shown without an open offer. If the plain reward is collected while the ad is up,
    // the callback's Pay finds the offer closed and adds nothing.
    if (!_offered || !ads) return;
    engine::Ref<OfflineEarningsManager> self(this);
    ads->ShowRewardedVideo(
        [self] {
            // Doubling in 64 bits avoids int overflow: 1500000000 would become 3000000000 and is
            // paid as 2147483647.
            if (OfflineEarningsManager* m = self.Get()) m->Pay(static_cast<int>(std::min<long long>(2LL * m->_reward, INT32_MAX)));
        },
        [] {});
}
