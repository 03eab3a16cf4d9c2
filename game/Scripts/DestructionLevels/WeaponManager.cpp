/*
 * Switches on one child of its object by sibling index; an index below 0 or not below the child
 * count is logged and changes nothing, so with three children only 0 to 2 work.
 */
#include "game/Scripts/DestructionLevels/WeaponManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace DestructionLevel {

void WeaponManager::Describe(engine::Fields<WeaponManager>&) {}

void WeaponManager::ChangeWeapon(int weaponIndex) {
    engine::Transform& me = GetTransform();
    if (weaponIndex < 0 || weaponIndex >= me.ChildCount()) {
        engine::Log::Error("WeaponManager on '{}': no weapon child {} (it has {})", GetGameObject().Name(),
                           weaponIndex, me.ChildCount());
        return;
    }
    me.GetChild(weaponIndex)->GetGameObject().SetActive(true);
}

}  // namespace DestructionLevel
