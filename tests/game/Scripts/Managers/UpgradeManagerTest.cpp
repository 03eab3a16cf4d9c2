// Saved upgrade levels, the bonuses and prices the run reads from them, the upgrade panel, the purchases
// and the bonus equip offer.

#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/UI/BonusEquipScreen.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vantora::CurrencyManager;

// Follows the saved upgrade levels through their uses: bonuses, prices, the panel, purchases and
// the bonus equip offer. Levels live in Prefs and coins in the currency manager, so tests write
// both before the frame in which the manager starts and fills the panel, then read both back after
// a purchase. One scene wires the three panel rows, and a second builds the offer screen on top of
// it. Purchases made on that screen end up in the same saved levels and coins as those made
// through the manager.
TEST(UpgradeManager, AmmunitionBonusGrowsFromNothingAtLevelOne) {
    struct Case {
        int level;
        int perLevel;
        int increase;
    };
    // The bonus counts levels above the first: level 5 at 3 per level gives 4 x 3 = 12.
    for (const Case c : {Case{1, 3, 0}, Case{2, 3, 3}, Case{5, 3, 12}, Case{4, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.perLevel << " per level");
        test::FlowWorld w;
        engine::Prefs::SetInt(UpgradeManager::PREFS_AMMO_LEVEL, c.level);
        auto* m = w.Make<UpgradeManager>("Upgrades");
        m->ammoIncreasePerLv = c.perLevel;
        EXPECT_EQ(UpgradeManager::AmmoLevel(), c.level);
        EXPECT_EQ(m->AmmoIncrease(), c.increase);
    }
}

TEST(UpgradeManager, MissingLevelsReadAsOneAndEveryBonusAsNothing) {
    test::FlowWorld w;
    auto* m = w.Make<UpgradeManager>("Upgrades");
    // The rates are all above zero, so a bonus of nothing can only come from the level being 1. A
    // missing level read as 0 would give a negative bonus instead.
    m->hpIncreasePerLv = 2;
    m->ammoIncreasePerLv = 3;
    m->speedIncreasePerLv = 0.1f;
    m->moneyIncreasePerLv = 0.25f;
    for (int level : {UpgradeManager::HPLevel(), UpgradeManager::AmmoLevel(), UpgradeManager::SpeedLevel(),
                      UpgradeManager::MoneyLevel(), UpgradeManager::OfflineEarningsLevel()})
        EXPECT_EQ(level, 1);
    EXPECT_FALSE(UpgradeManager::UsingPistol());
    EXPECT_EQ(m->PlayerHPIncrease(), 0);
    EXPECT_EQ(m->AmmoIncrease(), 0);
    EXPECT_FLOAT_EQ(m->SpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(m->MoneyMultiplier(), 1.0f);
}

TEST(UpgradeManager, EachPriceFormulaIsFlooredPerLevel) {
    struct Case {
        int base;
        float multiplier;
        std::vector<int> costs;  // levels 1..5
    };
    // Each price is the base times the multiplier to the power of level minus one, floored once at
    // the end. Flooring step by step would differ: 75 x1.5 would run 112, 168, 252, where the
    // table has 253. The float 1.15 is slightly below 1.15, so 100 times it reaches 115 only when
    // the product is rounded to float before the floor; in double it would floor to 114.
    const Case cases[] = {
        {100, 1.15f, {100, 115, 132, 152, 174}},  // 132.25, 152.09, 174.90
        {150, 1.2f, {150, 180, 216, 259, 311}},   // 259.2, 311.04
        {75, 1.5f, {75, 112, 168, 253, 379}},     // 112.5, 168.75, 253.13, 379.69
        {200, 1.0f, {200, 200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        test::FlowWorld w;
        auto* m = w.Make<UpgradeManager>("Upgrades");
        // The three formulas get the same numbers so that one table can check them all, and a
        // price wired to another upgrade's level key would go unnoticed here.
        m->hpBasePrice = m->ammoBasePrice = m->offlineEarningsBasePrice = c.base;
        m->hpPriceMultiplier = m->ammoPriceMultiplier = m->offlineEarningsPriceMultiplier = c.multiplier;
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE(testing::Message() << c.base << " x" << c.multiplier << " at level " << level);
            engine::Prefs::SetInt(UpgradeManager::PREFS_HP_LEVEL, level);
            engine::Prefs::SetInt(UpgradeManager::PREFS_AMMO_LEVEL, level);
            engine::Prefs::SetInt(UpgradeManager::PREFS_OFFLINE_EARNINGS_LEVEL, level);
            int cost = c.costs[static_cast<size_t>(level - 1)];
            EXPECT_EQ(UpgradeManager::Cost(c.base, c.multiplier, level), cost);
            EXPECT_EQ(m->HPUpgradeCost(), cost);
            EXPECT_EQ(m->AmmoUpgradeCost(), cost);
            EXPECT_EQ(m->OfflineEarningsUpgradeCost(), cost);
        }
    }
}

// An upgrade manager with the panel's three rows and base price 100 x1.15 for each formula.
struct UpgradeScene : test::FlowWorld {
    // The pointers do not own anything; the objects belong to the world.
    struct Row {
        engine::Text* level;
        engine::Text* cost;
        engine::GameObject* free;
    };

    UpgradeScene() {
        engine::GameObject* panel = Child("Panel", nullptr);
        // The manager's start waits for the first frame, so its fields can still be filled in
        // below. Tests set coins and levels between this constructor and their first frame.
        m = Make<UpgradeManager>("Upgrades");
        m->hpIncreasePerLv = 1;
        m->hpBasePrice = m->ammoBasePrice = m->offlineEarningsBasePrice = 100;
        m->hpPriceMultiplier = m->ammoPriceMultiplier = m->offlineEarningsPriceMultiplier = 1.15f;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* row = Child("Row", panel);
            // Price and marker sit on separate objects because the panel switches each on and off
            // by itself. The marker begins hidden.
            rows[i] = {Child("Level", row)->AddComponent<engine::Text>(), Child("Cost", row)->AddComponent<engine::Text>(),
                       Child("Free", row, false)};
        }
        m->hpLvDisplay = rows[0].level;
        m->hpCostDisplay = rows[0].cost;
        m->hpFreeDisplay = rows[0].free;
        m->ammoLvDisplay = rows[1].level;
        m->ammoCostDisplay = rows[1].cost;
        m->ammoFreeDisplay = rows[1].free;
        m->offlineEarningsLvDisplay = rows[2].level;
        m->offlineEarningsCostDisplay = rows[2].cost;
        m->offlineEarningsFreeDisplay = rows[2].free;
    }

    // Returns only the names of the design events, in the order they were recorded, so other kinds
    // of events do not disturb the comparisons.
    std::vector<std::string> Designs() {
        std::vector<std::string> out;
        for (const auto& e : services.ProgressAnalytics().Events())
            if (e.kind == "design") out.push_back(e.name);
        return out;
    }

    UpgradeManager* m;
    Row rows[3];
};

TEST(UpgradeManager, ThePanelShowsLevelsAndPricesOrTheFreeMarker) {
    UpgradeScene s;
    // 120 coins cover the price of 100 at level 1 but not the 132 at level 3, so one panel shows
    // both outcomes.
    CurrencyManager::SetCoins(120);
    engine::Prefs::SetInt(UpgradeManager::PREFS_AMMO_LEVEL, 3);
    s.Frames(1);  // its start fills the panel
    const char* levels[] = {"LEVEL 1", "LEVEL 3", "LEVEL 1"};
    const char* costs[] = {"100", "132", "100"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.rows[i].level->GetText(), levels[i]);
        // The price text is written even in the row where it is hidden behind the marker.
        EXPECT_EQ(s.rows[i].cost->GetText(), costs[i]);
        bool affordable = i != 1;
        EXPECT_EQ(s.rows[i].cost->GetGameObject().ActiveSelf(), affordable);
        EXPECT_EQ(s.rows[i].free->ActiveSelf(), !affordable) << "exactly one of price and marker";
    }
}

TEST(UpgradeManager, HealthBoughtWithExactlyItsPriceLeavesNothingAndTheFreeMarkersShow) {
    UpgradeScene s;
    CurrencyManager::SetCoins(100);
    s.Frames(1);
    // A price of -1 asks for the formula price, here 100. Having exactly that amount is enough.
    s.m->UpgradeHealth(-1);
    EXPECT_EQ(CurrencyManager::Coins(), 0);
    EXPECT_EQ(UpgradeManager::HPLevel(), 2);
    EXPECT_EQ(s.rows[0].level->GetText(), "LEVEL 2");
    EXPECT_EQ(s.rows[0].cost->GetText(), "115");
    // With no coins left none of the rows is affordable, so a purchase in one row has to refresh
    // all three.
    for (const auto& row : s.rows) EXPECT_TRUE(row.free->ActiveSelf());
    EXPECT_EQ(s.Designs(), (std::vector<std::string>{"Health_Total.1"}));
}

TEST(UpgradeManager, PurchasesSpendWhatTheyCostOrNothing) {
    struct Case {
        const char* name;
        UpgradeType type;
        int price;
        int coins;
        int coinsAfter;
        const char* key;
        int levelAfter;
        std::vector<std::string> events;
    };
    // What -1 means depends on the type: health, ammunition and offline earnings fall back to
    // their formula, while speed, money drop and pistols become free. A refused purchase leaves
    // both coins and level as they were. Design events are expected only for health and offline
    // earnings.
    const Case cases[] = {
        {"health at its formula price", UpgradeType::HP, -1, 250, 150, UpgradeManager::PREFS_HP_LEVEL, 2,
         {"Health_Total.1"}},
        {"health at a given price", UpgradeType::HP, 30, 250, 220, UpgradeManager::PREFS_HP_LEVEL, 2,
         {"Health_Total.1"}},
        {"offline earnings", UpgradeType::OFFLINE_EARNINGS, -1, 100, 0, UpgradeManager::PREFS_OFFLINE_EARNINGS_LEVEL,
         2, {"OfflineIncome_Total.1"}},
        {"ammunition", UpgradeType::AMMO, -1, 101, 1, UpgradeManager::PREFS_AMMO_LEVEL, 2, {}},
        {"ammunition short: no ad either", UpgradeType::AMMO, -1, 99, 99, UpgradeManager::PREFS_AMMO_LEVEL, 1, {}},
        {"speed without a price is free", UpgradeType::SPEED, -1, 0, 0, UpgradeManager::PREFS_SPEED_LEVEL, 2, {}},
        {"speed at a given price", UpgradeType::SPEED, 40, 50, 10, UpgradeManager::PREFS_SPEED_LEVEL, 2, {}},
        {"speed short", UpgradeType::SPEED, 40, 39, 39, UpgradeManager::PREFS_SPEED_LEVEL, 1, {}},
        {"money drop without a price is free", UpgradeType::MONEY_DROP, -1, 5, 5, UpgradeManager::PREFS_MONEY_LEVEL,
         2, {}},
        {"money drop short", UpgradeType::MONEY_DROP, 300, 299, 299, UpgradeManager::PREFS_MONEY_LEVEL, 1, {}},
        {"pistols without a price are free", UpgradeType::PISTOLS, -1, 7, 7, UpgradeManager::PREFS_PISTOL_UPGRADE, 1,
         {}},
        {"pistols short", UpgradeType::PISTOLS, 1000, 999, 999, UpgradeManager::PREFS_PISTOL_UPGRADE, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeScene s;
        CurrencyManager::SetCoins(c.coins);
        s.Frames(1);
        s.m->BuyUpgrade(c.type, c.price);
        EXPECT_EQ(CurrencyManager::Coins(), c.coinsAfter);
        // The fallback matches an upgrade never bought, 0 for the pistols flag and 1 for a level,
        // so a refused purchase passes whether or not its key was written.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, c.type == UpgradeType::PISTOLS ? 0 : 1), c.levelAfter);
        EXPECT_EQ(s.Designs(), c.events);
        EXPECT_TRUE(UpgradeManager::BonusEquipScreenUsed()) << "whether or not it went through";
    }
}

TEST(UpgradeManager, PistolsAlreadyOwnedCostNothing) {
    UpgradeScene s;
    engine::Prefs::SetInt(UpgradeManager::PREFS_PISTOL_UPGRADE, 1);
    CurrencyManager::SetCoins(500);
    s.Frames(1);
    // There are coins enough for the price, so it is the earlier ownership that prevents the
    // charge.
    s.m->BuyUpgrade(UpgradeType::PISTOLS, 300);
    EXPECT_EQ(CurrencyManager::Coins(), 500);
    EXPECT_TRUE(UpgradeManager::UsingPistol());
    EXPECT_TRUE(UpgradeManager::BonusEquipScreenUsed());
}

TEST(UpgradeManager, TwoTapsOfOneButtonInOneFrameBuyOnce) {
    for (UpgradeType type : {UpgradeType::HP, UpgradeType::AMMO, UpgradeType::SPEED, UpgradeType::MONEY_DROP,
                             UpgradeType::OFFLINE_EARNINGS}) {
        SCOPED_TRACE(static_cast<int>(type));
        UpgradeScene s;
        // Enough for all three taps, so only the limit of one purchase per frame can stop the
        // second.
        CurrencyManager::SetCoins(1000);
        s.Frames(1);
        s.m->BuyUpgrade(type, 100);
        s.m->BuyUpgrade(type, 100);
        EXPECT_EQ(CurrencyManager::Coins(), 900) << "the second tap of the frame";
        // Moving to the next frame is all that lifts the limit; nothing else is reset.
        s.Frames(1);
        s.m->BuyUpgrade(type, 100);
        EXPECT_EQ(CurrencyManager::Coins(), 800) << "a tap of the next frame buys again";
    }
}

TEST(UpgradeManager, HealthAndOfflineEarningsShortOfCoinsWithoutAnAdServiceDoNothing) {
    for (UpgradeType type : {UpgradeType::HP, UpgradeType::OFFLINE_EARNINGS}) {
        UpgradeScene s;
        // One coin less than the formula price of 100. Without an ad service there is no other way
        // to pay, so the level must not rise for free.
        CurrencyManager::SetCoins(99);
        s.Frames(1);
        s.m->BuyUpgrade(type, -1);
        EXPECT_EQ(CurrencyManager::Coins(), 99);
        EXPECT_EQ(UpgradeManager::HPLevel(), 1);
        EXPECT_EQ(UpgradeManager::OfflineEarningsLevel(), 1);
        EXPECT_TRUE(s.Designs().empty());
    }
}

// The offer with a free health row, a speed row at 200 and the cash for an ad.
struct OfferScene : UpgradeScene {
    OfferScene() {
        // Hidden while it is built, because showing it writes the prices and stops game time; the
        // rows have to be complete by then.
        screenObject = Child("Bonus Equip Screen", nullptr, false);
        screen = screenObject->AddComponent<BonusEquipScreen>();
        for (auto [type, price] : {std::pair{UpgradeType::HP, 0}, std::pair{UpgradeType::SPEED, 200}}) {
            engine::GameObject* row = Child("Row", screenObject);
            // The test keeps the buttons to see whether a row can still be pressed; the entries
            // added to the screen do not name them.
            buttons.push_back(row->AddComponent<engine::Button>());
            Upgrade u;
            u.type = type;
            u.price = price;
            u.priceDisplay = Child("Price", row)->AddComponent<engine::Text>();
            screen->upgrades.push_back(u);
        }
        screen->cashRewardedDisplay = Child("Cash", screenObject)->AddComponent<engine::Text>();
    }
    engine::GameObject* screenObject;
    BonusEquipScreen* screen;
    std::vector<engine::Button*> buttons;
};

TEST(BonusEquipScreen, ShowingItWritesThePricesAndStopsGameTime) {
    OfferScene s;
    s.Frames(1);
    // The texts and the time scale are checked right after this, so showing the screen must set
    // them without waiting for a frame.
    s.screenObject->SetActive(true);
    EXPECT_EQ(s.screen->upgrades[0].priceDisplay->GetText(), "FREE");
    EXPECT_EQ(s.screen->upgrades[1].priceDisplay->GetText(), "200");
    EXPECT_EQ(s.screen->cashRewardedDisplay->GetText(), "+500");
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    s.Frames(2);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Hiding the screen has to bring the time scale back, or the game behind it would stay frozen.
    s.screenObject->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(BonusEquipScreen, EachRowIsBoughtOnceAndOnlyWithTheCoinsForIt) {
    OfferScene s;
    CurrencyManager::SetCoins(150);
    s.Frames(1);
    s.screenObject->SetActive(true);
    // Rows are counted from 1, so this is the speed row at 200, which 150 coins cannot pay.
    s.screen->BuyUpgrade(2);
    EXPECT_EQ(CurrencyManager::Coins(), 150);
    EXPECT_EQ(UpgradeManager::SpeedLevel(), 1);
    EXPECT_TRUE(s.buttons[1]->Interactable()) << "too few coins: the row stays";
    // A refused row leaves the screen unused, unlike a direct purchase on the manager, which marks
    // it as used either way.
    EXPECT_FALSE(UpgradeManager::BonusEquipScreenUsed());

    s.screen->BuyUpgrade(1);
    EXPECT_EQ(CurrencyManager::Coins(), 150) << "the free row costs nothing";
    EXPECT_EQ(UpgradeManager::HPLevel(), 2);
    // A bought row is switched off, since the free one could otherwise be pressed again and again.
    EXPECT_FALSE(s.buttons[0]->Interactable());
    EXPECT_TRUE(UpgradeManager::BonusEquipScreenUsed());

    s.screen->CashReward();
    // 150 + 500, the amount the screen showed.
    EXPECT_EQ(CurrencyManager::Coins(), 650);
}

TEST(BonusEquipScreen, ARowWithoutAPriceOrBeyondTheListIsReportedAndBuysNothing) {
    OfferScene s;
    // The manager would take -1 for speed as free, so the screen must stop such a row itself and
    // not pass the price on.
    s.screen->upgrades[1].price = -1;
    CurrencyManager::SetCoins(1000);
    s.Frames(1);
    s.screenObject->SetActive(true);
    engine::LogCapture log;
    s.screen->BuyUpgrade(2);
    s.screen->BuyUpgrade(3);
    // With rows counted from 1, row 0 would be index -1 in the list, so the lower end needs
    // checking as much as the upper one.
    s.screen->BuyUpgrade(0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "row 2 has price -1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no row 3 (it has 2)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no row 0 (it has 2)"));
    EXPECT_EQ(CurrencyManager::Coins(), 1000);
    EXPECT_EQ(UpgradeManager::SpeedLevel(), 1);
    EXPECT_FALSE(UpgradeManager::BonusEquipScreenUsed());
}

}  // namespace
