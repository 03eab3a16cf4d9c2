/*
 * Keeps the upgrade levels and the bonus-screen flag in Prefs and reads them afresh at each call.
 * The speed bonus is handed over once, in Start, so a level saved later doesn't reach the hero
 * from here.
 */
#include "game/Scripts/Managers/UpgradeManager.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Entities/Player.h"

void UpgradeManager::Describe(engine::Fields<UpgradeManager>& f) {
    f.Field("hpIncreasePerLv", &UpgradeManager::hpIncreasePerLv);
    f.Field("ammoIncreasePerLv", &UpgradeManager::ammoIncreasePerLv);
    f.Field("speedIncreasePerLv", &UpgradeManager::speedIncreasePerLv);
    f.Field("moneyIncreasePerLv", &UpgradeManager::moneyIncreasePerLv);
}

// At speed level 3 with 0.1 per level, the hero gets 1 + 0.1 * 2 = 1.2.
void UpgradeManager::Start() {
    // The hero stands still until this runs: its speed multiplier starts at 0.
    if (Player* hero = engine::FindObjectOfType<Player>()) hero->UpgradeSpeed(SpeedMultiplier());
}

// A level not saved yet reads as 1, which the header's (level - 1) turns into no bonus.
int UpgradeManager::HPLevel() { return engine::Prefs::GetInt(PREFS_HP_LEVEL, 1); }
int UpgradeManager::AmmoLevel() { return engine::Prefs::GetInt(PREFS_AMMO_LEVEL, 1); }

int UpgradeManager::SpeedLevel() { return engine::Prefs::GetInt(PREFS_SPEED_LEVEL, 1); }

int UpgradeManager::MoneyLevel() { return engine::Prefs::GetInt(PREFS_MONEY_LEVEL, 1); }

bool UpgradeManager::BonusEquipScreenUsed() {
    return engine::Prefs::GetInt(PREFS_BONUS_SCREEN_USED, 0) == 1;
}

void UpgradeManager::SetBonusEquipScreenUsed(bool used) {
    engine::Prefs::SetInt(PREFS_BONUS_SCREEN_USED, used ? 1 : 0);
}
