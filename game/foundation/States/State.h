#pragma once
// The one game state every screen and many components follow.

#include <cstdint>

namespace Vantora {

enum class State : int32_t {
    Menu = 0,
    SwordShop = 1,
    Inventory = 2,
    Settings = 3,
    PreGame = 4,
    Game = 5,
    Pause = 6,
    Revive = 7,
    EndGame = 8,
    SkinShop = 9,
    None = 10,
};

const char* ToString(State state);

}  // namespace Vantora
