// Pickups in a real level, headless through the real scenes: the scripted player wins Level 1, passing its
// two cash pickups and collecting the enemies' drops; with the money upgrade at level 3 (x1.5) every drop
// of 5 pays 8 (7.5 to the even neighbour) and every pickup pays its 10 as it is, each exactly once.

#include "GameRun.h"
#include "HeroSteps.h"
#include "ScriptedPlayer.h"

#include "engine/core/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/CollectibleSword.h"
#include "game/Scripts/Objects/DroppedItem.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

TEST(Pickups, CashPaysOncePerPickupWithTheMoneyUpgradeOnDropsOnly) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.Save(UpgradeManager::PREFS_MONEY_LEVEL, 3);
    test::StartRegular(run, 1);
    ASSERT_EQ(run.LevelName(), "Level 1(Clone)");
    ASSERT_EQ(engine::FindObjectsOfType<CollectibleItem>().size(), 2u);

    // Payments by size while the level runs; the win's own reward comes after the end screen.
    std::map<int, int> payments;
    int last = Vantora::CurrencyManager::Coins();
    uint64_t token = Vantora::CurrencyManager::coinsChanged().Connect([&](int balance) {
        ++payments[balance - last];
        last = balance;
    });
    int drops = 0;
    std::vector<engine::Ref<DroppedItem>> seenDrops;
    test::ScriptedPlayer player(run, {.everyFrame = [&] {
                                    for (DroppedItem* drop : engine::FindObjectsOfType<DroppedItem>())
                                        if (std::none_of(seenDrops.begin(), seenDrops.end(),
                                                         [&](const auto& d) { return d == drop; })) {
                                            seenDrops.emplace_back(drop);
                                            ++drops;
                                        }
                                }});
    test::LevelResult result = player.Play();
    Vantora::CurrencyManager::coinsChanged().Disconnect(token);
    ASSERT_EQ(result.end, test::LevelEnd::Won) << result.note;
    EXPECT_EQ(engine::FindObjectsOfType<CollectibleItem>().size(), 0u) << "both pickups collected";
    EXPECT_GE(drops, 6) << "two to four drops for each of the three enemies";
    EXPECT_EQ(payments[10], 2) << "each lying pickup pays its value once";
    EXPECT_EQ(payments[8], drops) << "each drop pays 5 x 1.5 rounded to even, once";
    for (auto [amount, count] : payments)
        EXPECT_TRUE(amount == 8 || amount == 10) << amount << " paid " << count << " times";
}

// Level 1's sword pickup shows the shop's next sword (the Katana, second in the shop's order) where the
// world camera draws it; the hero's body takes it, and the win then offers it on the sword screen.
TEST(Pickups, TheSwordPickupOffersTheNextSwordAndTheWinShowsIt) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 1);
    ASSERT_EQ(run.LevelName(), "Level 1(Clone)");
    CollectibleSword* pickup = engine::FindObjectOfType<CollectibleSword>();
    ASSERT_NE(pickup, nullptr);
    engine::GameObject* model = pickup->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name().rfind("Katana", 0), 0u) << model->Name();
    EXPECT_EQ(model->Layer(), engine::Layers::kDefault);
    engine::Ref<engine::GameObject> alive = &pickup->GetGameObject();

    run.TouchPlayfield();
    Player& hero = run.Hero();
    engine::Vector3 at = pickup->GetTransform().Position();
    at.y = hero.GetTransform().Position().y;
    hero.GetTransform().SetPosition(at);
    run.Frames(3);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(SwordShopManager::SwordCollected());

    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(
        run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/End Screen/Sword Screen"); }, 60 * 10));
    EXPECT_FALSE(run.IsShown("Canvas/Safe Area/End Screen/Win Screen"));
}

}  // namespace
