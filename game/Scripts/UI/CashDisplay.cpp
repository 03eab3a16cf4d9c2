/*
 * Mirrors the coin balance into a label through the balance's change event, which is held from
 * Awake to OnDestroy; the last amount seen decides whether a change counts as an arrival.
 */
#include "game/Scripts/UI/CashDisplay.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/tween/ScaleTween.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <string>

void CashDisplay::Describe(engine::Fields<CashDisplay>& f) { f.Field("pulse", &CashDisplay::pulse); }

using Vantora::CurrencyManager;

void CashDisplay::Awake() {
    _display = GetComponent<engine::Text>();
    if (!_display) engine::Log::Error("CashDisplay on '{}': the object has no Text", GetGameObject().Name());
    CurrencyManager::coinsChanged().Add(this, &CashDisplay::UpdateCash);
    // Set before the first UpdateCash, so the opening balance is compared with itself and does not
    // pulse.
    _shown = CurrencyManager::Coins();
    UpdateCash(_shown);
}

void CashDisplay::OnDestroy() {
    CurrencyManager::coinsChanged().Remove(this, &CashDisplay::UpdateCash);
}

void CashDisplay::UpdateCash(int amount) {
    if (engine::Text* text = _display.Get()) text->SetText(std::to_string(amount));
    // Only arrivals pulse: spending already shows where the coins went.
    if (amount > _shown)
        if (engine::ScaleTween* tween = pulse.Get(); tween && GetGameObject().ActiveInHierarchy()) tween->Restart();
    // Kept on spending too: after 100 falls to 40, a rise to 60 pulses.
    _shown = amount;
}
