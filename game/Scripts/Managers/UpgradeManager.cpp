#include "game/Scripts/Managers/UpgradeManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <cmath>
#include <string>

using Vantora::CurrencyManager;

void UpgradeManager::Describe(engine::Fields<UpgradeManager>& f) {
    f.Field("hpIncreasePerLv", &UpgradeManager::hpIncreasePerLv);
    f.Field("ammoIncreasePerLv", &UpgradeManager::ammoIncreasePerLv);
    f.Field("speedIncreasePerLv", &UpgradeManager::speedIncreasePerLv);
    f.Field("moneyIncreasePerLv", &UpgradeManager::moneyIncreasePerLv);
    f.Field("hpBasePrice", &UpgradeManager::hpBasePrice);
    f.Field("hpPriceMultiplier", &UpgradeManager::hpPriceMultiplier, 1.0f);
    f.Field("ammoBasePrice", &UpgradeManager::ammoBasePrice);
    f.Field("ammoPriceMultiplier", &UpgradeManager::ammoPriceMultiplier, 1.0f);
    f.Field("offlineEarningsBasePrice", &UpgradeManager::offlineEarningsBasePrice);
    f.Field("offlineEarningsPriceMultiplier", &UpgradeManager::offlineEarningsPriceMultiplier, 1.0f);
    f.Field("hpLvDisplay", &UpgradeManager::hpLvDisplay);
    f.Field("hpCostDisplay", &UpgradeManager::hpCostDisplay);
    f.Field("hpFreeDisplay", &UpgradeManager::hpFreeDisplay);
    f.Field("ammoLvDisplay", &UpgradeManager::ammoLvDisplay);
    f.Field("ammoCostDisplay", &UpgradeManager::ammoCostDisplay);
    f.Field("ammoFreeDisplay", &UpgradeManager::ammoFreeDisplay);
    f.Field("offlineEarningsLvDisplay", &UpgradeManager::offlineEarningsLvDisplay);
    f.Field("offlineEarningsCostDisplay", &UpgradeManager::offlineEarningsCostDisplay);
    f.Field("offlineEarningsFreeDisplay", &UpgradeManager::offlineEarningsFreeDisplay);
    f.Method("UpgradeHealth", &UpgradeManager::UpgradeHealth);
    f.Method("UpgradeAmmo", &UpgradeManager::UpgradeAmmo);
    f.Method("UpgradeSpeed", &UpgradeManager::UpgradeSpeed);
    f.Method("UpgradeMoney", &UpgradeManager::UpgradeMoney);
    f.Method("SetPistols", &UpgradeManager::SetPistols);
    f.Method("UpgradeOfflineEarnings", &UpgradeManager::UpgradeOfflineEarnings);
    f.Method("UpdateValues", &UpgradeManager::UpdateValues);
}

namespace {

int Level(const char* key) { return engine::Prefs::GetInt(key, 1); }
void Raise(const char* key) { engine::Prefs::SetInt(key, Level(key) + 1); }
bool Flag(const char* key) { return engine::Prefs::GetInt(key, 0) == 1; }

void Row(engine::Text* level, engine::Text* cost, engine::GameObject* free, int lv, int price) {
    if (level) level->SetText("LEVEL " + std::to_string(lv));
    if (cost) cost->SetText(std::to_string(price));
    bool affordable = CurrencyManager::Coins() >= price;
    if (cost) cost->GetGameObject().SetActive(affordable);
    if (free) free->SetActive(!affordable);
}

}  // namespace

void UpgradeManager::Start() {
    _player = engine::FindObjectOfType<Player>();
    // The hero stands still until this runs: its speed multiplier starts at 0.
    if (Player* hero = Hero()) hero->UpgradeSpeed(SpeedMultiplier());
    if (UsingPistol()) {
        StartRoutine(HandPistolsToHero());
    }
    UpdateValues();
}

engine::Routine UpgradeManager::HandPistolsToHero() {
    // One frame later, so the hero has finished its own start-up.
    co_await engine::NextFrame();
    if (Player* hero = Hero()) hero->ChangeToPistols();
}

Player* UpgradeManager::Hero() {
    if (!_player) _player = engine::FindObjectOfType<Player>();
    return _player.Get();
}

int UpgradeManager::HPLevel() { return Level(PREFS_HP_LEVEL); }
int UpgradeManager::AmmoLevel() { return Level(PREFS_AMMO_LEVEL); }
int UpgradeManager::SpeedLevel() { return Level(PREFS_SPEED_LEVEL); }
int UpgradeManager::MoneyLevel() { return Level(PREFS_MONEY_LEVEL); }
int UpgradeManager::OfflineEarningsLevel() { return Level(PREFS_OFFLINE_EARNINGS_LEVEL); }
bool UpgradeManager::UsingPistol() { return Flag(PREFS_PISTOL_UPGRADE); }
bool UpgradeManager::BonusEquipScreenUsed() { return Flag(PREFS_BONUS_SCREEN_USED); }

void UpgradeManager::SetBonusEquipScreenUsed(bool used) {
    engine::Prefs::SetInt(PREFS_BONUS_SCREEN_USED, used ? 1 : 0);
}

int UpgradeManager::Cost(int basePrice, float multiplier, int level) {
    float price = std::pow(multiplier, static_cast<float>(level - 1)) * static_cast<float>(basePrice);
    return static_cast<int>(std::floor(price));
}

bool UpgradeManager::FirstInFrame(UpgradeType type) {
    int& last = _purchaseFrame[static_cast<size_t>(type)];
    if (last == engine::Time::frameCount) return false;
    last = engine::Time::frameCount;
    return true;
}

void UpgradeManager::UpdateValues() {
    Row(hpLvDisplay.Get(), hpCostDisplay.Get(), hpFreeDisplay.Get(), HPLevel(), HPUpgradeCost());
    Row(ammoLvDisplay.Get(), ammoCostDisplay.Get(), ammoFreeDisplay.Get(), AmmoLevel(), AmmoUpgradeCost());
    Row(offlineEarningsLvDisplay.Get(), offlineEarningsCostDisplay.Get(), offlineEarningsFreeDisplay.Get(),
        OfflineEarningsLevel(), OfflineEarningsUpgradeCost());
}

void UpgradeManager::RaiseHealth() {
    Raise(PREFS_HP_LEVEL);
    if (Player* hero = Hero()) hero->UpdateHP(hpIncreasePerLv);
    UpdateValues();
}

void UpgradeManager::RaiseOfflineEarnings() {
    Raise(PREFS_OFFLINE_EARNINGS_LEVEL);
    UpdateValues();
}

void UpgradeManager::UpgradeHealth(int priceOverride) {
    if (!FirstInFrame(UpgradeType::HP)) return;
    int price = priceOverride == -1 ? HPUpgradeCost() : priceOverride;
    if (CurrencyManager::SpendCoins(price)) {
        RaiseHealth();
        GAEventManager::ReportHealthUpgraded();
        return;
    }
    if (AdManager* ads = AdManager::instance.Get()) {
        engine::Ref<UpgradeManager> self(this);
        ads->ShowRewardedVideo(
            [self] {
                if (UpgradeManager* m = self.Get()) m->RaiseHealth();
                GAEventManager::ReportHealthUpgradedByAd();
            },
            [] {});
    }
}

void UpgradeManager::UpgradeOfflineEarnings(int priceOverride) {
    if (!FirstInFrame(UpgradeType::OFFLINE_EARNINGS)) return;
    int price = priceOverride == -1 ? OfflineEarningsUpgradeCost() : priceOverride;
    if (CurrencyManager::SpendCoins(price)) {
        RaiseOfflineEarnings();
        GAEventManager::ReportOfflineIncomeUpgraded();
        return;
    }
    if (AdManager* ads = AdManager::instance.Get()) {
        engine::Ref<UpgradeManager> self(this);
        ads->ShowRewardedVideo(
            [self] {
                if (UpgradeManager* m = self.Get()) m->RaiseOfflineEarnings();
                GAEventManager::ReportOfflineIncomeUpgradedByAd();
            },
            [] {});
    }
}

void UpgradeManager::UpgradeAmmo(int priceOverride) {
    if (!FirstInFrame(UpgradeType::AMMO)) return;
    int price = priceOverride == -1 ? AmmoUpgradeCost() : priceOverride;
    if (CurrencyManager::SpendCoins(price)) Raise(PREFS_AMMO_LEVEL);
}

void UpgradeManager::UpgradeSpeed(int priceOverride) {
    if (!FirstInFrame(UpgradeType::SPEED)) return;
    int price = priceOverride == -1 ? 0 : priceOverride;
    if (!CurrencyManager::SpendCoins(price)) return;
    Raise(PREFS_SPEED_LEVEL);
    if (Player* hero = Hero()) hero->UpgradeSpeed(SpeedMultiplier());
}

void UpgradeManager::UpgradeMoney(int priceOverride) {
    if (!FirstInFrame(UpgradeType::MONEY_DROP)) return;
    int price = priceOverride == -1 ? 0 : priceOverride;
    if (CurrencyManager::SpendCoins(price)) Raise(PREFS_MONEY_LEVEL);
}

void UpgradeManager::SetPistols(int priceOverride) {
    if (UsingPistol() || !FirstInFrame(UpgradeType::PISTOLS)) return;
    int price = priceOverride == -1 ? 0 : priceOverride;
    if (!CurrencyManager::SpendCoins(price)) return;
    engine::Prefs::SetInt(PREFS_PISTOL_UPGRADE, 1);
    if (Player* hero = Hero()) hero->ChangeToPistols();
}

void UpgradeManager::BuyUpgrade(UpgradeType upgradeType, int priceOverride) {
    switch (upgradeType) {
        case UpgradeType::HP:
            UpgradeHealth(priceOverride);
            break;
        case UpgradeType::AMMO:
            UpgradeAmmo(priceOverride);
            break;
        case UpgradeType::SPEED:
            UpgradeSpeed(priceOverride);
            break;
        case UpgradeType::MONEY_DROP:
            UpgradeMoney(priceOverride);
            break;
        case UpgradeType::PISTOLS:
            SetPistols(priceOverride);
            break;
        case UpgradeType::OFFLINE_EARNINGS:
            UpgradeOfflineEarnings(priceOverride);
            break;
    }
    SetBonusEquipScreenUsed(true);
}
