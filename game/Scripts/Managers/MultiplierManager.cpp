#include "game/Scripts/Managers/MultiplierManager.h"

#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <string>

void MultiplierManager::Describe(engine::Fields<MultiplierManager>& f) {
    f.Field("baseRewardDisplay", &MultiplierManager::baseRewardDisplay);
}

void MultiplierManager::Awake() {
    if (GameManager* game = GameManager::instance.Get()) _baseReward = game->CashReward();
    if (engine::Text* text = baseRewardDisplay.Get()) text->SetText(std::to_string(_baseReward));
}

void MultiplierManager::CollectReward() {
    _rewardCollected = true;
    // The level end ignores a second tap; the coins must too.
    if (_paid) return;
    _paid = true;
    Vantora::CurrencyManager::AddCoins(_baseReward);
    if (GameManager* game = GameManager::instance.Get()) game->EndLevel();
}
