#pragma once
// The weapon holder of a destruction level: its children are the weapons in WeaponType order, all
// inactive until the level's one is switched on.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

namespace DestructionLevel {

class WeaponManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<WeaponManager>& f);

    // Activates child number weaponIndex; deactivates nothing. An index without a child is refused.
    void ChangeWeapon(int weaponIndex);
};

}  // namespace DestructionLevel
