#pragma once
// The destruction levels in order of play: each names its scene, goal, weapon, ammunition icon and shots.

#include "engine/data/RecordCheck.h"
#include "engine/data/Template.h"

#include <cstdint>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace DestructionLevel {

// Also the index of the weapon's child under the scene's WeaponManager.
enum class WeaponType : int32_t {
    GRENADE_LAUNCHER = 0,
    ROCKET_LAUNCHER = 1,
    ASSAULT_RIFLE = 2,
    SNIPER_RIFLE = 3,
};

class Level {
public:
    int sceneNumberToLoad = 0;    // the scene's build index is this + 1
    float destructionGoal = 0.0f;  // percent of the buildings' voxels
    WeaponType weapon = WeaponType::GRENADE_LAUNCHER;
    engine::TemplateRef ammoIcon;
    int ammo = 0;

    static void Describe(engine::Fields<Level>& f);
};

}  // namespace DestructionLevel

class DestructionLevelData {
public:
    std::vector<DestructionLevel::Level> levels;  // at least one: loading refuses an empty list

    // The record at (destruction counter - 1) modulo the list's length: past the end, records repeat
    // from the first.
    const DestructionLevel::Level& GetCurrentLevel() const;

    void Validate(engine::RecordCheck& check) const;
    static void Describe(engine::Fields<DestructionLevelData>& f);
};
