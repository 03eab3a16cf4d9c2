// Saved upgrade levels and the bonuses the run reads from them.

#include "FlowTestSupport.h"

#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/UpgradeManager.h"

#include <gtest/gtest.h>

namespace {

TEST(UpgradeManager, AmmunitionBonusGrowsFromNothingAtLevelOne) {
    struct Case {
        int level;
        int perLevel;
        int increase;
    };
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

TEST(UpgradeManager, MissingLevelsReadAsOne) {
    test::FlowWorld w;
    EXPECT_EQ(UpgradeManager::HPLevel(), 1);
    EXPECT_EQ(UpgradeManager::AmmoLevel(), 1);
    EXPECT_EQ(UpgradeManager::SpeedLevel(), 1);
    EXPECT_EQ(UpgradeManager::MoneyLevel(), 1);
}

}  // namespace
