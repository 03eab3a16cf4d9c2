/*
 * Checks a cash pickup from the hero's touch to the payment. The tests call the hero's contact
 * rule or start the flight directly, step the world frame by frame, and watch the coin total to
 * learn when and where the item paid. A weak reference tells them when the item is gone, since it
 * destroys itself at the end of its flight. The idle spin is checked apart from the flight.
 */
#include "TriggerTestSupport.h"

#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/CollectibleItem.h"

#include <optional>

namespace {

using test::TriggerWorld;

// The object stays inactive until its collider and fields are set, so it first becomes active with
// its final values.
CollectibleItem* MakeCash(const engine::Vector3& at, int value, bool trigger = true) {
    engine::GameObject* o = engine::GameObject::Create("Cash Pickup");
    o->GetTransform().SetPosition(at);
    o->SetActive(false);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(trigger);
    auto* item = o->AddComponent<CollectibleItem>();
    item->value = value;
    item->tweenSpeed = 2.0f;
    item->tweenHeightPeak = 1.0f;
    o->SetActive(true);
    return item;
}

// The hero's contact rule hands the item to the flight; repeated touches while it flies change nothing,
// and the value is paid as it is even with a money upgrade.
TEST(CollectibleItem, FliesOnceAndPaysItsValueWithoutTheMultiplier) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "a trigger pickup" : "a solid pickup");
        TriggerWorld f;
        // Level 3 at 1.0 per level would make the multiplier 1 + 2 x 1.0 = 3 and the payment 21.
        // The expected 7 therefore shows that the multiplier is not applied.
        engine::Prefs::SetInt(UpgradeManager::PREFS_MONEY_LEVEL, 3);
        f.Make<UpgradeManager>("Upgrades")->moneyIncreasePerLv = 1.0f;
        Player* hero = f.MakeHero({0, 0, 0});
        CollectibleItem* item = MakeCash({10, 0, 10}, 7, trigger);
        engine::Ref<engine::GameObject> alive = &item->GetGameObject();
        auto* collider = item->GetComponent<engine::Collider>();
        int payments = 0;
        test::CoinWatch watch([&] { ++payments; });

        hero->OnTriggerEnter(*collider);
        EXPECT_TRUE(item->IsMovingToPlayer());
        EXPECT_FALSE(collider->Enabled()) << "its collider goes off at take-off";
        // Ten frames put the flight under way. The item is then touched again and also sent off
        // again directly, and neither may restart the flight or add a payment.
        f.Frames(10);
        hero->OnTriggerEnter(*collider);
        item->TweenToPlayer(hero);
        f.Frames(60);
        EXPECT_FALSE(alive);
        EXPECT_EQ(payments, 1);
        EXPECT_EQ(TriggerWorld::Coins(), 7);
        EXPECT_TRUE(hero->cashCollectFX->IsPlaying());
    }
}

// The item is neither flying nor paid after 60 frames, so a refused touch must not be remembered
// and acted on later.
TEST(CollectibleItem, ABusyHeroCollectsNothing) {
    TriggerWorld f;
    Player* hero = f.MakeHero({0, 0, 0});
    CollectibleItem* item = MakeCash({10, 0, 10}, 7);
    hero->IsBusy = true;
    hero->OnTriggerEnter(*item->GetComponent<engine::Collider>());
    f.Frames(60);
    EXPECT_FALSE(item->IsMovingToPlayer());
    EXPECT_EQ(TriggerWorld::Coins(), 0);
}

TEST(CollectibleItem, FollowsTheHeroToOneUnitAboveIt) {
    TriggerWorld f;
    Player* hero = f.MakeHero({0, 0, 0});
    CollectibleItem* item = MakeCash({4, 0, 6}, 3);
    item->tweenHeightPeak = 3.0f;
    engine::Ref<engine::GameObject> alive = &item->GetGameObject();
    const engine::Vector3 step{0, 0, 0.1f};
    std::optional<engine::Vector3> paidAt;
    // Runs when the coins change, while the item can still be asked for its position. The guard
    // leaves paidAt empty if it is already gone.
    test::CoinWatch watch([&] {
        if (alive) paidAt = alive->GetTransform().Position();
    });
    item->TweenToPlayer(hero);
    float highest = 0.0f;
    for (int i = 0; i < 60 && alive; ++i) {
        // The hero moves before every frame, so an item that flew to where the hero stood at
        // take-off would land in the wrong place.
        hero->GetTransform().SetPosition(hero->GetTransform().Position() + step);
        f.Frames(1);
        if (alive) highest = std::max(highest, alive->GetTransform().Position().y);
    }
    ASSERT_TRUE(paidAt.has_value());
    // Paid one frame after the last placement, by when the hero has taken one more step.
    test::ExpectNearV(*paidAt, hero->GetTransform().Position() - step + engine::Vector3(0, 1, 0));
    // The end point is at height 1, one unit above a hero at height 0, so anything higher comes
    // from the arc.
    EXPECT_GT(highest, 1.0f) << "the arc rises over the end point";
}

TEST(CollectibleItem, SpinsAboutItsUpAxisInGameTime) {
    struct Case {
        float timeScale;
        float degrees;
    };
    // Sixty frames make one second: 90 degrees per second at half time scale gives 45, and a
    // stopped clock gives none.
    for (const Case c : {Case{1.0f, 90.0f}, Case{0.5f, 45.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.timeScale);
        TriggerWorld f;
        CollectibleItem* item = MakeCash({0, 0, 0}, 1);
        item->rotationSpeed = 90.0f;
        engine::Time::timeScale = c.timeScale;
        f.Frames(60);
        EXPECT_NEAR(item->GetTransform().LocalEulerAngles().y, c.degrees, 0.5f);
    }
}

}  // namespace
