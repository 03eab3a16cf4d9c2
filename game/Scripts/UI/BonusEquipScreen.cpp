/*
 * Shows the priced upgrades and the ad reward while holding game time at zero. OnEnable fills the
 * texts and stops time, Update stops it again every frame, and OnDisable lets it run. Purchases
 * are checked here and passed to UpgradeManager, while ad cash goes directly to CurrencyManager.
 */
#include "game/Scripts/UI/BonusEquipScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <string>

void Upgrade::Describe(engine::Fields<Upgrade>& f) {
    f.Field("type", &Upgrade::type, UpgradeType::HP);
    f.Field("price", &Upgrade::price, 0);
    f.Field("priceDisplay", &Upgrade::priceDisplay);
}

void BonusEquipScreen::Describe(engine::Fields<BonusEquipScreen>& f) {
    f.Field("upgrades", &BonusEquipScreen::upgrades);
    f.Field("cashRewardedOnAd", &BonusEquipScreen::cashRewardedOnAd, 500);
    f.Field("cashRewardedDisplay", &BonusEquipScreen::cashRewardedDisplay);
    f.Method("BuyUpgrade", &BonusEquipScreen::BuyUpgrade);
    f.Method("CashReward", &BonusEquipScreen::CashReward);
    f.Method("WatchAdForCash", &BonusEquipScreen::WatchAdForCash);
    f.Method("Close", &BonusEquipScreen::Close);
}

void BonusEquipScreen::OnEnable() {
    for (const Upgrade& row : upgrades)
        if (engine::Text* text = row.priceDisplay.Get())
            text->SetText(row.price == 0 ? "FREE" : std::to_string(row.price));
    if (engine::Text* text = cashRewardedDisplay.Get()) text->SetText("+" + std::to_string(cashRewardedOnAd));
    engine::Time::timeScale = 0.0f;
}

void BonusEquipScreen::Update() { engine::Time::timeScale = 0.0f; }

// Sets normal speed outright instead of restoring an earlier value, so a time scale in use before
// the screen opened is lost.
void BonusEquipScreen::OnDisable() { engine::Time::timeScale = 1.0f; }

void BonusEquipScreen::BuyUpgrade(int childIndex) {
    // Rows count from 1, so with three rows 1 to 3 are valid and 3 reads upgrades[2]; 0 and 4 are
    // logged and refused.
    if (childIndex < 1 || childIndex > static_cast<int>(upgrades.size())) {
        engine::Log::Error("BonusEquipScreen on '{}': no row {} (it has {})", GetGameObject().Name(), childIndex,
                           upgrades.size());
        return;
    }
    const Upgrade& row = upgrades[static_cast<size_t>(childIndex - 1)];
    // -1 would read as "no price given" and sell health at its formula price; anything below is no price.
    if (row.price < 0) {
        engine::Log::Error("BonusEquipScreen on '{}': row {} has price {}; a row costs 0 (free) or more",
                           GetGameObject().Name(), childIndex, row.price);
        return;
    }
    // A balance equal to the price is enough. Returning before the button is touched leaves the
    // row open, so the player can earn cash from the ad and press it again.
    if (Vantora::CurrencyManager::Coins() < row.price) return;
    if (UpgradeManager* manager = UpgradeManager::instance.Get()) manager->BuyUpgrade(row.type, row.price);
    // Disabling the button is what limits a row to one purchase, since this method keeps no record
    // of rows sold. It is found through the price text's parent, so moving that text in the layout
    // breaks the link.
    if (engine::Text* text = row.priceDisplay.Get())
        if (engine::Transform* parent = text->GetTransform().Parent())
            if (auto* button = parent->GetGameObject().GetComponent<engine::Button>()) button->SetInteractable(false);
}

void BonusEquipScreen::CashReward() { Vantora::CurrencyManager::AddCoins(cashRewardedOnAd); }

void BonusEquipScreen::WatchAdForCash() {
    AdManager* ads = AdManager::instance.Get();
    if (!ads) return;
    // The ad may finish after this screen is destroyed. The callback therefore holds a Ref and
    // looks the screen up again, paying nothing if it is gone; a captured this would dangle.
    engine::Ref<BonusEquipScreen> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (BonusEquipScreen* screen = self.Get()) screen->CashReward();
        },
        [] {});
}

// Leaves the time scale alone: time runs again only when the screen is disabled, as Update keeps
// writing zero until then.
void BonusEquipScreen::Close() {
    if (GameManager* game = GameManager::instance.Get()) game->StartGame();
}
