#include "game/Scripts/UI/CashDisplay.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <string>

void CashDisplay::Describe(engine::Fields<CashDisplay>&) {}

using Vantora::CurrencyManager;

void CashDisplay::Awake() {
    _display = GetComponent<engine::Text>();
    if (!_display) engine::Log::Error("CashDisplay on '{}': the object has no Text", GetGameObject().Name());
    CurrencyManager::coinsChanged().Add(this, &CashDisplay::UpdateCash);
    UpdateCash(CurrencyManager::Coins());
}

void CashDisplay::OnDestroy() {
    CurrencyManager::coinsChanged().Remove(this, &CashDisplay::UpdateCash);
}

void CashDisplay::UpdateCash(int amount) {
    if (engine::Text* text = _display.Get()) text->SetText(std::to_string(amount));
}
