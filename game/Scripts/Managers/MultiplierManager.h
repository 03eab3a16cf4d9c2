#pragma once
// The win screen's reward bar: an arrow swings across the bar, a high multiplier in its middle, a middle
// one around that and low ones at the ends. A rewarded ad stops the arrow and multiplies the level's cash
// reward by the multiplier under it; collect pays the reward (multiplied or not) and ends the level.
//
// It sits on the end screen, so the sword screen's collect finds it too; the bar is the arrow's parent
// rectangle, and the arrow moves along the bar's local x axis.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class ScaleTransition;
class Text;
class UiRect;
}  // namespace engine

class CoinFlight;

class MultiplierManager : public engine::Behaviour {
  public:
    // Arrow distances from the centre, as fractions of the half width, where the zones end.
    static constexpr float kHighZoneEnd = 0.2f;
    static constexpr float kMidZoneEnd = 0.575f;

    float lowMultiplier = 1.0f;
    float midMultiplier = 1.0f;
    float highMultiplier = 1.0f;
    float arrowSpeed = 0.0f;  // radians of the swing per second of game time
    std::vector<engine::Ref<engine::ScaleTransition>> multiplierComponents;
    std::vector<engine::Ref<engine::Text>> lowMultiplierDisplays;
    std::vector<engine::Ref<engine::Text>> midMultiplierDisplays;
    engine::Ref<engine::Text> highMultiplierDisplay;
    engine::Ref<engine::Text> multiplierRewardDisplay;
    engine::Ref<engine::Text> baseRewardDisplay;
    engine::Ref<engine::UiRect> arrow;
    // The win screen's counter the collected reward flies to from its display; none: paid unseen.
    engine::Ref<CoinFlight> rewardFlight;

    static void Describe(engine::Fields<MultiplierManager>& f);

    void Awake() override;
    void Update() override;

    // The multiplier at `centreDistance` (|arrow x| / half width, 0 at the centre, 1 at either end).
    float MultiplierAt(float centreDistance) const;
    // floor(multiplier x base).
    static int MultipliedReward(float multiplier, int baseReward);
    // "x2", "x1.5": one decimal only when there is a fraction.
    static std::string Label(float multiplier);

    void WatchAdThenCollectReward();
    // Pays the reward once, however often it is tapped, and ends the level once its coins have landed.
    void CollectReward();
    int BaseReward() const { return _baseReward; }
    int CurrentReward() const { return _currentReward; }
    bool RewardCollected() const { return _rewardCollected; }

  private:
    void PlaceArrow();
    void StopOnPaidAd();

    int _baseReward = 0;
    int _levelReward = 0;  // before any multiplier
    int _currentReward = 0;
    float _barLength = 0.0f;
    bool _rewardCollected = false;
    float _timer = 0.0f;
    bool _paid = false;
};
