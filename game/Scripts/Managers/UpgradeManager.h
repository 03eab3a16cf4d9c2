#pragma once
// The permanent upgrades: their saved levels, the bonuses the run reads from them, their prices, the
// start screen's upgrade panel and the purchases, by coins or (health and offline earnings) by a rewarded
// ad when the coins fall short. Each level is read from and written to the preference store at every use.
//
// A price of -1 means none was given: health, ammunition and offline earnings then cost their formula
// price, speed, money drop and pistols nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Managers/UpgradeType.h"

#include <array>

namespace engine {
template <typename T>
class Fields;
class Text;
}  // namespace engine

class Player;

class UpgradeManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_BONUS_SCREEN_USED = "BonusScreenUsed";
    static constexpr const char* PREFS_HP_LEVEL = "HPLevel";
    static constexpr const char* PREFS_AMMO_LEVEL = "AmmoLevel";
    static constexpr const char* PREFS_SPEED_LEVEL = "SpeedLevel";
    static constexpr const char* PREFS_MONEY_LEVEL = "MoneyLevel";
    static constexpr const char* PREFS_OFFLINE_EARNINGS_LEVEL = "OfflineEarningsLevel";
    static constexpr const char* PREFS_PISTOL_UPGRADE = "PistolUpgrade";

    static inline engine::Ref<UpgradeManager> instance;

    int hpIncreasePerLv = 0;
    int ammoIncreasePerLv = 0;
    float speedIncreasePerLv = 0.0f;
    float moneyIncreasePerLv = 0.0f;
    int hpBasePrice = 0;
    float hpPriceMultiplier = 1.0f;
    int ammoBasePrice = 0;
    float ammoPriceMultiplier = 1.0f;
    int offlineEarningsBasePrice = 0;
    float offlineEarningsPriceMultiplier = 1.0f;

    // The panel's rows: level text, price text, and the marker shown instead of the price when the coins
    // fall short (the health and offline-earnings rows then go by ad).
    engine::Ref<engine::Text> hpLvDisplay;
    engine::Ref<engine::Text> hpCostDisplay;
    engine::Ref<engine::GameObject> hpFreeDisplay;
    engine::Ref<engine::Text> ammoLvDisplay;
    engine::Ref<engine::Text> ammoCostDisplay;
    engine::Ref<engine::GameObject> ammoFreeDisplay;
    engine::Ref<engine::Text> offlineEarningsLvDisplay;
    engine::Ref<engine::Text> offlineEarningsCostDisplay;
    engine::Ref<engine::GameObject> offlineEarningsFreeDisplay;

    static void Describe(engine::Fields<UpgradeManager>& f);

    void Awake() override { instance = this; }
    void Start() override;

    // Levels start at 1.
    static int HPLevel();
    static int AmmoLevel();
    static int SpeedLevel();
    static int MoneyLevel();
    static int OfflineEarningsLevel();
    // True exactly when the stored value is 1.
    static bool UsingPistol();
    static bool BonusEquipScreenUsed();
    static void SetBonusEquipScreenUsed(bool used);

    int PlayerHPIncrease() const { return hpIncreasePerLv * (HPLevel() - 1); }
    // Extra rounds the shoot-out hero starts with.
    int AmmoIncrease() const { return ammoIncreasePerLv * (AmmoLevel() - 1); }
    float SpeedMultiplier() const { return 1.0f + speedIncreasePerLv * static_cast<float>(SpeedLevel() - 1); }
    // What cash pickups pay per coin of their value.
    float MoneyMultiplier() const { return 1.0f + moneyIncreasePerLv * static_cast<float>(MoneyLevel() - 1); }

    // floor(multiplier ^ (level - 1) x base), in single precision as the prices were tuned.
    static int Cost(int basePrice, float multiplier, int level);
    int HPUpgradeCost() const { return Cost(hpBasePrice, hpPriceMultiplier, HPLevel()); }
    int AmmoUpgradeCost() const { return Cost(ammoBasePrice, ammoPriceMultiplier, AmmoLevel()); }
    int OfflineEarningsUpgradeCost() const {
        return Cost(offlineEarningsBasePrice, offlineEarningsPriceMultiplier, OfflineEarningsLevel());
    }

    void UpgradeHealth(int priceOverride);
    void UpgradeAmmo(int priceOverride);
    void UpgradeSpeed(int priceOverride);
    void UpgradeMoney(int priceOverride);
    void SetPistols(int priceOverride);
    void UpgradeOfflineEarnings(int priceOverride);
    // The purchase of that type, then the bonus offer counts as used whether or not it went through.
    void BuyUpgrade(UpgradeType upgradeType, int priceOverride);
    void UpdateValues();

  private:
    // A second purchase of one kind within one frame is a double tap: it is ignored.
    bool FirstInFrame(UpgradeType type);
    Player* Hero();
    engine::Routine HandPistolsToHero();
    void RaiseHealth();
    void RaiseOfflineEarnings();

    engine::Ref<Player> _player;
    std::array<int, 6> _purchaseFrame{-1, -1, -1, -1, -1, -1};
};
