#pragma once
// The offer a level may carry before play: fixed-price upgrades, some free, each row bought at most once
// per showing through UpgradeManager::BuyUpgrade, and cash for a rewarded ad. Game time stands still
// while it shows; closing it starts the level.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Managers/UpgradeType.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Text;
}  // namespace engine

// One row of the offer; its price text's parent carries the row's button.
class Upgrade {
  public:
    UpgradeType type = UpgradeType::HP;
    int price = 0;
    engine::Ref<engine::Text> priceDisplay;

    static void Describe(engine::Fields<Upgrade>& f);
};

class BonusEquipScreen : public engine::Behaviour {
  public:
    std::vector<Upgrade> upgrades;
    int cashRewardedOnAd = 500;
    engine::Ref<engine::Text> cashRewardedDisplay;

    static void Describe(engine::Fields<BonusEquipScreen>& f);

    void OnEnable() override;
    // A rewarded ad for cash gives game time back when it closes; the offer holds it still again.
    void Update() override;
    void OnDisable() override;

    // childIndex counts the rows from 1, as the row buttons name them.
    void BuyUpgrade(int childIndex);
    void CashReward();
    // A rewarded ad that pays CashReward when it closes after its reward.
    void WatchAdForCash();
    void Close();
};
