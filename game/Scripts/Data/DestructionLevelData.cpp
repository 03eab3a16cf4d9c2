/*
 * Turns the running destruction counter into a level record, and describes and checks the list
 * that it picks from. The counter lives in LevelManager, so a lookup changes nothing here and
 * gives the same record until the counter or the list changes.
 */
#include "game/Scripts/Data/DestructionLevelData.h"

#include "engine/data/Fields.h"
#include "game/foundation/UI/LevelManager.h"

#include <algorithm>

namespace DestructionLevel {

void Level::Describe(engine::Fields<Level>& f) {
    f.Field("sceneNumberToLoad", &Level::sceneNumberToLoad, 0);
    f.Field("destructionGoal", &Level::destructionGoal, 0.0f);
    f.Field("weapon", &Level::weapon, WeaponType::GRENADE_LAUNCHER);
    f.Field("ammoIcon", &Level::ammoIcon);
    f.Field("ammo", &Level::ammo, 0);
}

}  // namespace DestructionLevel

const DestructionLevel::Level& DestructionLevelData::GetCurrentLevel() const {
    // Static, so the returned reference stays valid after the call.
    static const DestructionLevel::Level none;
    if (levels.empty()) return none;  // loading refuses such a list; this only guards hand-made records
    // Without the clamp a counter of 0 would give -1, which turns into a huge index when cast to
    // size_t. With 3 levels, counter 3 gives index 2 and counter 4 gives 3 % 3 = 0.
    const int counter = std::max(1, Vantora::UI::LevelManager::CurrentDestructionLevel());
    return levels[static_cast<size_t>(counter - 1) % levels.size()];
}

void DestructionLevelData::Validate(engine::RecordCheck& check) const {
    check.Require(!levels.empty(), "levels", "must hold at least one level");
    for (const DestructionLevel::Level& level : levels) {
        check.Require(level.sceneNumberToLoad >= 0, "levels", "holds a negative sceneNumberToLoad");
        // The field's default of 0 fails here, so each level has to state its own ammo.
        check.Require(level.ammo > 0, "levels", "holds a level without shots (ammo below 1)");
        const int weapon = static_cast<int>(level.weapon);
        check.Require(weapon >= 0 && weapon <= 3, "levels", "holds an unknown weapon");
    }
}

void DestructionLevelData::Describe(engine::Fields<DestructionLevelData>& f) {
    f.Field("levels", &DestructionLevelData::levels);
}
