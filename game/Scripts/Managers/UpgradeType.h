#pragma once
// The permanent upgrades, in the order saved rows and bonus screens name them.

#include <cstdint>

enum class UpgradeType : int32_t {
    HP = 0,
    AMMO = 1,
    SPEED = 2,
    MONEY_DROP = 3,
    PISTOLS = 4,
    OFFLINE_EARNINGS = 5,
};
