#pragma once
// Upgrades and the bonus-equip offer, as far as the run reads them so far: the hero's extra hit points and
// speed and the cash multiplier from the saved upgrade levels (the speed is handed to the hero at start),
// and the saved flag that an offer was used since the last won level. Buying, prices and the panel arrive
// with the progression.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class UpgradeManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_BONUS_SCREEN_USED = "BonusScreenUsed";
    static constexpr const char* PREFS_HP_LEVEL = "HPLevel";
    static constexpr const char* PREFS_SPEED_LEVEL = "SpeedLevel";
    static constexpr const char* PREFS_MONEY_LEVEL = "MoneyLevel";
    static constexpr const char* PREFS_AMMO_LEVEL = "AmmoLevel";

    static inline engine::Ref<UpgradeManager> instance;

    int hpIncreasePerLv = 0;
    float speedIncreasePerLv = 0.0f;
    float moneyIncreasePerLv = 0.0f;
    int ammoIncreasePerLv = 0;  // shoot-out rounds per ammunition level

    static void Describe(engine::Fields<UpgradeManager>& f);

    void Awake() override { instance = this; }
    void Start() override;

    // Levels start at 1.
    static int HPLevel();
    static int SpeedLevel();
    static int MoneyLevel();
    static int AmmoLevel();
    int PlayerHPIncrease() const { return hpIncreasePerLv * (HPLevel() - 1); }
    // Extra rounds a shoot-out starts with.
    int AmmoIncrease() const { return ammoIncreasePerLv * (AmmoLevel() - 1); }
    float SpeedMultiplier() const { return 1.0f + speedIncreasePerLv * static_cast<float>(SpeedLevel() - 1); }
    // What cash pickups pay per coin of their value.
    float MoneyMultiplier() const { return 1.0f + moneyIncreasePerLv * static_cast<float>(MoneyLevel() - 1); }

    // True exactly when the stored value is 1.
    static bool BonusEquipScreenUsed();
    static void SetBonusEquipScreenUsed(bool used);
};
