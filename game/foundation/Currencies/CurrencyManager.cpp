/*
 * Keeps the balance in memory and passes each add or spend through Commit(), which saves it and
 * then tells the listeners.
 */
#include "game/foundation/Currencies/CurrencyManager.h"

#include "engine/core/ProcessReset.h"
#include "engine/core/math/Mathf.h"
#include "engine/prefs/Prefs.h"

#include <optional>

namespace Vantora {

namespace {
std::optional<int> g_coins;

int& Balance() {
    // The optional tells "not loaded yet" from a real balance of 0.
    if (!g_coins) g_coins = engine::Prefs::GetInt(CurrencyManager::PREFS_COINS, 0);
    return *g_coins;
}

void Commit(int balance) {
    engine::Prefs::SetInt(CurrencyManager::PREFS_COINS, balance);
    CurrencyManager::coinsChanged().Invoke(balance);
}
}  // namespace

engine::Event<void(int)>& CurrencyManager::coinsChanged() {
    static engine::Event<void(int)> event;
    return event;
}

int CurrencyManager::Coins() { return Balance(); }

void CurrencyManager::SetCoins(int coins) { Balance() = coins; }

void CurrencyManager::AddCoins(int increment) {
    int& balance = Balance();
    balance = engine::Mathf::SaturatingAdd(balance, increment);
    Commit(balance);
}

bool CurrencyManager::SpendCoins(int decrement) {
    int& balance = Balance();
    // With 50 coins, spending 50 leaves 0 and spending 51 is refused. Spending 0 succeeds and
    // still saves and notifies.
    if (decrement < 0 || decrement > balance) return false;
    balance -= decrement;
    Commit(balance);
    return true;
}

void CurrencyManager::ResetForTests() {
    g_coins.reset();
    coinsChanged().Clear();
}

namespace {
const engine::ProcessReset kReset(&CurrencyManager::ResetForTests);
}  // namespace

}  // namespace Vantora
