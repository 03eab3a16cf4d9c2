// Hit points of anything that can be hurt: damage, the bar it shows, death once, and bad tuning.

#include "HeroTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/Hittable.h"
#include "game/Scripts/UI/HealthBillboardManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Vector3;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

class HittableTest : public ::testing::Test {
  protected:
    // A Hittable with the shipped health bar, after its start-up.
    Hittable* Make(int maxHP, bool withBar = true) {
        engine::GameObject* o = engine::GameObject::Create("Target");
        // Inactive until maxHP and the bar template are set, because start-up reads both: it fills
        // hp from maxHP and makes the bar. The frame stepped after activation completes it.
        o->SetActive(false);
        auto* h = o->AddComponent<Hittable>();
        h->maxHP = maxHP;
        if (withBar) h->healthBarPrefab = scene.library.LoadTemplate("templates/level/Health Bar.json");
        o->SetActive(true);
        scene.Frames(1);
        return h;
    }

    test::HeroWorld scene;
};

TEST_F(HittableTest, DamageLowersHitPointsShowsTheBarAndKillsAtZero) {
    struct Case {
        const char* name;
        int maxHP, hp, dmg;
        int hpAfter;
        bool dead;
    };
    // The damage kIntMax stands for an instant kill. From hp 5 the result is -2147483642 and still
    // fits. From -3 the sum would be -2147483650, two below the smallest int, so it must stop at
    // kIntMin; wrapping round would give a large positive hp and a target that lives on.
    const Case cases[] = {
        {"the last hit point", 1, 1, 1, 0, true},
        {"one of three", 3, 3, 1, 2, false},
        {"more than there is", 3, 2, 5, -3, true},
        {"an instant kill", 5, 5, kIntMax, 5 - kIntMax, true},
        // After the level end the hero's hp may already be below zero; the blow must not wrap round.
        {"an instant kill below zero saturates", 5, -3, kIntMax, kIntMin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hittable* h = Make(c.maxHP);
        ASSERT_EQ(h->hp, c.maxHP) << "start-up fills the hit points";
        // Overwrites the full hit points after start-up, which would otherwise refill them.
        h->hp = c.hp;
        HealthBillboardManager* bar = h->HealthUI();
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->GetGameObject().ActiveSelf()) << "hidden until hurt";

        h->TakeDamage({1, 0, 0}, c.dmg);
        EXPECT_EQ(h->hp, c.hpAfter);
        EXPECT_EQ(h->IsDead, c.dead);
        if (!c.dead) {
            EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
            // The fill is the share of hit points left: 2 of 3 gives about 0.67.
            EXPECT_FLOAT_EQ(h->HealthBarFill()->FillAmount(), static_cast<float>(c.hpAfter) / c.maxHP);
        }
        scene.Frames(1);
        // The bar's removal shows only after a frame, and the earlier bar pointer must not be used
        // once that has happened, so the object is asked for again.
        EXPECT_EQ(h->HealthBarObject() == nullptr, c.dead) << "death removes the bar";
    }
}

TEST_F(HittableTest, TheDeadTakeNoMoreDamageAndDieOnce) {
    Hittable* h = Make(2);
    h->Die({0, 0, 1});
    EXPECT_TRUE(h->IsDead);
    h->TakeDamage({0, 0, 1}, 1);
    // Calling Die directly leaves hp at 2, so it is the dead flag and not the hit points that
    // turns the later blow away.
    EXPECT_EQ(h->hp, 2);
    h->Die({0, 0, 1});
    scene.Frames(1);
    EXPECT_EQ(h->HealthBarObject(), nullptr);
}

TEST_F(HittableTest, WithoutABarDamageStillCounts) {
    Hittable* h = Make(3, false);
    // Without a bar template there is no health UI, and taking damage and dying must both cope
    // with that.
    EXPECT_EQ(h->HealthUI(), nullptr);
    h->TakeDamage({}, 2);
    EXPECT_EQ(h->hp, 1);
    h->TakeDamage({}, 1);
    EXPECT_TRUE(h->IsDead);
}

TEST_F(HittableTest, NoMaximumIsReportedAndReadAsOne) {
    engine::LogCapture log;
    Hittable* h = Make(0);
    EXPECT_EQ(h->maxHP, 1);
    EXPECT_TRUE(log.Contains("field 'maxHP' must be above 0"));
    // More hit points than the maximum: 3 / 1 would be 3, and the bar must show a full 1.
    h->hp = 3;
    h->UpdateHealthBar();
    EXPECT_FLOAT_EQ(h->HealthBarFill()->FillAmount(), 1.0f) << "a number, not NaN";
}

}  // namespace
