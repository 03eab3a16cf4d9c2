#pragma once
// The shoot-out weapon kinds; each has its own shot sound.

#include <cstdint>

enum class WeaponType : int32_t {
    PISTOL = 0,
    ASSAULT_RIFLE = 1,
    SMG = 2,
    OTHERS = 3,
};
