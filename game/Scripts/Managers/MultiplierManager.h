#pragma once
// The win screen's reward, as far as the level's end needs it: the level's cash reward shown when the
// screen first appears, and collect, which pays it and ends the level. The swinging multiplier bar and
// its rewarded ad arrive with the progression.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Text;
}

class MultiplierManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> baseRewardDisplay;

    static void Describe(engine::Fields<MultiplierManager>& f);

    void Awake() override;

    // Pays the reward once, however often it is tapped, and ends the level.
    void CollectReward();
    int BaseReward() const { return _baseReward; }

  private:
    int _baseReward = 0;
    bool _rewardCollected = false;
    bool _paid = false;
};
