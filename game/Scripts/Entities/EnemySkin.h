#pragma once
// The enemy looks; each has its own list of execution moves.

enum class EnemySkin : int {
    BUSINESSMAN = 0,
    MASKED_CRIMINAL = 1,
    CLOWN_CRIMINAL = 2,
    BANDANA_CRIMINAL = 3,
    BEARDED_CRIMINAL = 4,
};
