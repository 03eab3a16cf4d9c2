#pragma once
// What an enemy carries; the finisher's victim double shows the same weapon.

#include <cstdint>

enum class EnemyWeapon : int32_t {
    AK_47 = 0,
    FLAMETHROWER = 1,
    SINGLE_SWORD = 2,
    DUAL_SWORD = 3,
    HAMMER = 4,
};
