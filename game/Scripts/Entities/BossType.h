#pragma once
// The boss kinds. The value indexes the boss templates, the display models and the finishers' boss models.

enum class BossType : int {
    ASTRONAUT = 0,
    CLOWN = 1,
    MUMMY = 2,
    PIRATE = 3,
    VIKING = 4,
    YETI = 5,
    CHEF = 6,
    DENTIST = 7,
    EXPLORER = 8,
    NAVAL_OFFICER = 9,
    PUNK = 10,
    SCIENTIST = 11,
};
