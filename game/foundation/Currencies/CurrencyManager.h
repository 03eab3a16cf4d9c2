#pragma once
// The one cash balance, loaded from the preference store on first use and written back at every change.

#include "engine/core/Event.h"

#include <string>

namespace Vantora {

class CurrencyManager {
public:
    CurrencyManager() = delete;

    static constexpr const char* PREFS_COINS = "Coins";

    static int Coins();
    // Stores the value only: nothing is written and nobody is told.
    static void SetCoins(int coins);

    // No sign check (a negative amount lowers the balance); saturates at the int limits.
    static void AddCoins(int increment);
    // Refuses a negative amount or more than the balance.
    static bool SpendCoins(int decrement);

    static engine::Event<void(int)>& coinsChanged();

    // Forget the loaded balance so the next use reads the store again (tests, a new profile).
    static void ResetForTests();
};

}  // namespace Vantora
