/*
 * Checks a drop's path and its payment. Small tests pin the pure functions for rounding, hop
 * direction and flight curve, and the others run a whole drop through RunDrop, which moves the
 * hero, steps the world and records positions until the drop is gone. A drop rises to its spawn
 * height, hops to one side, then follows the hero and pays on arrival with the money multiplier of
 * that moment.
 */
#include "TriggerTestSupport.h"

#include "engine/core/math/Random.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/DroppedItem.h"
#include "game/Scripts/Objects/PickupFlight.h"

#include <optional>
#include <vector>

namespace {

using test::TriggerWorld;

TEST(DroppedItem, PaymentIsValueTimesMultiplierRoundedHalfToEven) {
    struct Case {
        int value;
        float multiplier;
        int paid;
    };
    // 5 x 1.5 is 7.5 and goes up to 8, while 2 x 1.25 = 2.5 goes down to 2 and 3 x 1.5 = 4.5 down
    // to 4, because a half goes to the even neighbour. The multipliers are exact in binary, so
    // these are true halves and not near misses.
    for (const Case c : {Case{5, 1.5f, 8}, Case{2, 1.25f, 2}, Case{3, 1.5f, 4}, Case{7, 1.5f, 10},
                         Case{1, 3.5f, 4}, Case{9, 1.0f, 9}, Case{4, 1.75f, 7}, Case{0, 2.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.value << " x " << c.multiplier);
        EXPECT_EQ(DroppedItem::Payment(c.value, c.multiplier), c.paid);
    }
}

TEST(DroppedItem, HopsOneUnitAsideOrNotAtAll) {
    struct Case {
        float forward, right;
        engine::Vector3 hop;
    };
    const float d = 0.70710678f;
    // Forward maps to z and right to x. The result has length one whatever the size of the input:
    // (0.5, 0.5) becomes 0.7071 on both axes and -0.2 becomes -1. An input as small as 4e-6 counts
    // as zero, which avoids dividing by almost nothing.
    for (const Case c :
         {Case{0, 0, {0, 0, 0}}, Case{1, 0, {0, 0, 1}}, Case{0, -1, {-1, 0, 0}}, Case{0.5f, 0.5f, {d, 0, d}},
          Case{-0.2f, 0, {0, 0, -1}}, Case{4e-6f, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.forward << ", " << c.right);
        test::ExpectNearV(DroppedItem::HopDirection(c.forward, c.right), c.hop);
    }
}

// A drop from an enemy at (0, 0, 5): where it went and what it paid when the coins changed.
struct DropRun {
    std::vector<engine::Vector3> path;
    // Stays empty if no payment came while the drop existed.
    std::optional<engine::Vector3> paidAt;
    int payments = 0;
    int coins = 0;
    bool destroyed = false;
};

// Steps up to 120 frames and ends early once the drop is gone. In each frame the callback runs
// first, then the hero moves, then the world steps, and last the position is recorded.
DropRun RunDrop(TriggerWorld& f, Player* hero, int value, const engine::Vector3& heroStep = {},
                const std::function<void(int frame)>& during = {}) {
    DropRun run;
    engine::GameObject* o = engine::GameObject::Create("Cash");
    o->GetTransform().SetPosition({0, 0, 5});
    auto* drop = o->AddComponent<DroppedItem>();
    drop->value = value;
    drop->spawnHeight = 1.0f;
    drop->tweenSpeed = 3.0f;
    drop->tweenHeightPeak = 2.0f;
    engine::Ref<engine::GameObject> alive = o;
    // Set up before Init, so even a payment made at once would be counted. It writes into the
    // local result and must not outlive this function.
    test::CoinWatch watch([&] {
        ++run.payments;
        if (alive) run.paidAt = alive->GetTransform().Position();
    });
    drop->Init(hero);
    for (int frame = 0; frame < 120 && alive; ++frame) {
        if (during) during(frame);
        hero->GetTransform().SetPosition(hero->GetTransform().Position() + heroStep);
        f.Frames(1);
        if (alive) run.path.push_back(alive->GetTransform().Position());
    }
    run.destroyed = !alive;
    run.coins = TriggerWorld::Coins();
    return run;
}

TEST(DroppedItem, PaysOnceWithTheMultiplierOfTheMoneyLevel) {
    struct Case {
        int value;
        int moneyLevel;
        float perLevel;
        bool heroBusy;
        int paid;
    };
    // The multiplier is 1 plus the amount per level for each level above the first. Value 5 at
    // level 3 with 0.25 gives 5 x 1.5 = 7.5, paid as 8; value 2 at level 2 gives 2.5, paid as 2;
    // level 1 pays the plain 6.
    for (const Case c : {Case{5, 3, 0.25f, false, 8}, Case{2, 2, 0.25f, false, 2}, Case{3, 2, 0.5f, true, 4},
                         Case{6, 1, 0.5f, false, 6}}) {
        SCOPED_TRACE(testing::Message() << c.value << " at money level " << c.moneyLevel);
        TriggerWorld f;
        engine::Prefs::SetInt(UpgradeManager::PREFS_MONEY_LEVEL, c.moneyLevel);
        f.Make<UpgradeManager>("Upgrades")->moneyIncreasePerLv = c.perLevel;
        Player* hero = f.MakeHero({3, 0, -2});
        hero->IsBusy = c.heroBusy;  // a drop pays whatever the hero is doing
        DropRun run = RunDrop(f, hero, c.value);
        EXPECT_TRUE(run.destroyed);
        EXPECT_EQ(run.payments, 1);
        EXPECT_EQ(run.coins, c.paid);
        EXPECT_TRUE(hero->cashCollectFX->IsPlaying());
    }
}

TEST(DroppedItem, ReadsTheMultiplierWhenItPays) {
    TriggerWorld f;
    f.Make<UpgradeManager>("Upgrades")->moneyIncreasePerLv = 0.5f;
    Player* hero = f.MakeHero({3, 0, -2});
    DropRun run = RunDrop(f, hero, 5, {}, [](int frame) {
        // The level changes while the drop is in the air. A multiplier taken at Init would have
        // paid 5.
        if (frame == 5) engine::Prefs::SetInt(UpgradeManager::PREFS_MONEY_LEVEL, 2);
    });
    EXPECT_EQ(run.coins, 8) << "5 x 1.5 with the level bought during the flight";
}

TEST(DroppedItem, HopsAsideThenFollowsTheHeroToJustAboveIt) {
    TriggerWorld f;
    Player* hero = f.MakeHero({3, 0, -2});
    // The same two draws the drop will make.
    engine::Random::State saved = engine::Random::GetState();
    float r1 = engine::Random::Range(-1.0f, 1.0f);
    float r2 = engine::Random::Range(-1.0f, 1.0f);
    engine::Random::SetState(saved);
    // The drop starts at (0, 0, 5) and its spawn height of 1 lifts it to (0, 1, 5); the hop is
    // added to that point. The first draw is forward and the second right.
    const engine::Vector3 hop = engine::Vector3(0, 1, 5) + DroppedItem::HopDirection(r1, r2);

    const engine::Vector3 step{0.05f, 0, 0};
    DropRun run = RunDrop(f, hero, 1, step);
    ASSERT_TRUE(run.paidAt.has_value());
    // Paid one frame after the last placement, by when the hero has taken one more step.
    const engine::Vector3 heroAt = hero->GetTransform().Position() - step;
    test::ExpectNearV(*run.paidAt, heroAt + engine::Vector3(0, DroppedItem::kAboveHero, 0));
    // Needs a recorded frame within 1e-4 of the hop point, so the first leg must be finished
    // exactly there before the second begins.
    bool passedHop = false;
    for (const engine::Vector3& p : run.path)
        passedHop = passedHop || engine::Vector3::Distance(p, hop) < 1e-4f;
    EXPECT_TRUE(passedHop) << "the first leg ends on the hop point";
    // The arcs rise above both ends (1 and 1.2) on the way.
    float highest = -1e9f;
    for (const engine::Vector3& p : run.path) highest = std::max(highest, p.y);
    // The ends lie at 1 and 1.2, so a straight flight would never reach 1.5.
    EXPECT_GT(highest, 1.5f);
}

// A template with a flight speed that cannot move the drop still pays it instead of leaving it hanging.
TEST(DroppedItem, ADropThatCannotFlyLandsAtOnceAndPays) {
    // Zero and a negative speed would never bring a flight to its end, so both must be treated as
    // already arrived.
    for (float speed : {0.0f, -1.0f}) {
        SCOPED_TRACE(speed);
        TriggerWorld f;
        Player* hero = f.MakeHero({3, 0, -2});
        auto* drop = f.Make<DroppedItem>("Cash", {0, 0, 5});
        drop->value = 4;
        drop->tweenSpeed = speed;
        drop->Init(hero);
        f.Frames(4);
        EXPECT_EQ(TriggerWorld::Coins(), 4);
    }
}

TEST(PickupFlight, BendsThroughTheRaisedMiddleAndEndsOnTheTarget) {
    const engine::Vector3 s{0, 0, 0}, r{4, 0, 0}, t{4, 2, 0};
    struct Case {
        float c;
        engine::Vector3 at;
    };
    // M = (2, 3, 0); A = S + (M - S) c; P = A + (T - A) c.
    for (const Case k : {Case{0, {0, 0, 0}}, Case{0.5f, {2.5f, 1.75f, 0}}, Case{1, {4, 2, 0}}}) {
        SCOPED_TRACE(k.c);
        test::ExpectNearV(PickupFlight::At(s, r, t, 3.0f, k.c), k.at);
    }
}

}  // namespace
