#pragma once
// Pays for the time the app was away. Leaving the foreground (or quitting) writes the time; the scene's
// start and each return to the foreground compute the span on the wall clock and, past the minimum,
// offer a capped reward that grows with the span and the offline-earnings upgrade level, on a Menu-state
// screen until it is collected (plain, or doubled by a rewarded ad).
//
// The "already running" mark belongs to one run of the process: a run that ended without a pause or quit
// notice (killed, crashed, battery) leaves it set on disk, and the next run reads it as unset.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/foundation/States/State.h"

#include <optional>

namespace engine {
template <typename T>
class Fields;
class Text;
}  // namespace engine

class CoinFlight;

class OfflineEarningsManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_PREVIOUS_TIME = "PreviousTime";
    static constexpr const char* PREFS_GAME_ALREADY_RUNNING = "GameAlreadyRunning";

    engine::AssetRef<OfflineEarningsData> data;
    engine::Ref<engine::Text> rewardDisplay;
    // Shown while an offer is up; the Menu state alone may also mean the bonus offer.
    engine::Ref<engine::GameObject> offerScreen;
    // The counter the paid reward flies to from its display once the offer closes; none: paid unseen.
    engine::Ref<CoinFlight> rewardFlight;

    static void Describe(engine::Fields<OfflineEarningsManager>& f);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The reward for `secondsAway` at `offlineLevel`, or nullopt below the minimum (or a negative span).
    static std::optional<int> RewardFor(const OfflineEarningsData& tuning, double secondsAway, int offlineLevel);
    // True exactly when stored as 1 by this run of the process.
    static bool GameAlreadyRunning();

    void CalculateReward();
    void CollectReward();
    // A rewarded ad; twice the reward when it closes after its reward.
    void CollectDoubledReward();

    int Reward() const { return _reward; }
    bool Offered() const { return _offered; }

  private:
    static void SetGameAlreadyRunning(bool running);
    void Pay(int coins);
    void WriteLeaveTime();

    int _reward = 0;
    Vantora::State _previousState = Vantora::State::PreGame;
    bool _offered = false;
};
