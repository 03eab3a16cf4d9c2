#pragma once
// The kind of a level; the level flow, the hero, the camera and the level-progress strip branch on it.

#include <cstdint>

enum class LevelType : int32_t {
    Execute = 0,  // enemies are finished with staged executions
    Combo = 1,    // plain combo attacks
    Boss = 2,     // a boss fight; its death ends the level
    Rampage = 3,  // many enemies; only the last one is executed
    Defend = 4,   // waves of chasers go for civilians
    Color = 5,    // colour gates and coloured enemies
    Rescue = 6,   // the level ends when every hostage is collected
    Runner = 7,   // the hero runs forward by itself
};

const char* ToString(LevelType type);
