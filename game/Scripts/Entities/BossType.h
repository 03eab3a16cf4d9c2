#pragma once
// The boss kinds. The value indexes the boss templates, the display models and the finishers' boss models.

#include <optional>
#include <string_view>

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

// The kind a data file names ("PIRATE"), as the data files spell the enumeration.
std::optional<BossType> BossTypeFromName(std::string_view name);
