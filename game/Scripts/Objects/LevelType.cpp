/*
 * Turns a level type into its enumerator's name as static text. A value outside the enum matches
 * no case and gives "?", so the result is never null.
 */
#include "game/Scripts/Objects/LevelType.h"

const char* ToString(LevelType type) {
    switch (type) {
        case LevelType::Execute:
            return "Execute";
        case LevelType::Combo:
            return "Combo";
        case LevelType::Boss:
            return "Boss";
        case LevelType::Rampage:
            return "Rampage";
        case LevelType::Defend:
            return "Defend";
        case LevelType::Color:
            return "Color";
        case LevelType::Rescue:
            return "Rescue";
        case LevelType::Runner:
            return "Runner";
    }
    return "?";
}
