#include "game/Scripts/Managers/UpgradeManager.h"

#include "engine/prefs/Prefs.h"

bool UpgradeManager::BonusEquipScreenUsed() {
    return engine::Prefs::GetInt(PREFS_BONUS_SCREEN_USED, 0) == 1;
}

void UpgradeManager::SetBonusEquipScreenUsed(bool used) {
    engine::Prefs::SetInt(PREFS_BONUS_SCREEN_USED, used ? 1 : 0);
}
