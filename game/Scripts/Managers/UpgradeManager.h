#pragma once
// Upgrades and the bonus-equip offer, as far as the level flow reads them: the saved flag that an offer
// was used since the last won level. The upgrades themselves arrive with the progression.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

class UpgradeManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_BONUS_SCREEN_USED = "BonusScreenUsed";

    static void Describe(engine::Fields<UpgradeManager>&) {}

    // True exactly when the stored value is 1.
    static bool BonusEquipScreenUsed();
    static void SetBonusEquipScreenUsed(bool used);
};
