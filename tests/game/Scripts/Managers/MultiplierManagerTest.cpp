// The win screen's reward bar: its zones, labels and the arrow's swing.

#include "FlowTestSupport.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/MultiplierManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the reward bar in two stages: the zone, reward and label rules are called directly with
// fixed inputs, then a manager runs in a live world and is compared every frame with a sine the
// test computes itself. Distances are fractions of half the bar's width, 0 at the centre and 1 at
// either end. In the live test the screen is built inactive, its fields are wired, and only then
// is it activated, because activation fills the labels.
TEST(MultiplierManager, TheZonesEndAtOneFifthAndAtNearlySixTenthsOfTheHalfWidth) {
    MultiplierManager m;
    m.lowMultiplier = 1.0f;
    m.midMultiplier = 1.5f;
    m.highMultiplier = 3.0f;
    struct Case {
        float distance;
        float multiplier;
    };
    // A zone's outer edge already belongs to the next zone: 0.2 pays the middle multiplier and
    // 0.575 the low one.
    for (const Case c : {Case{0.0f, 3.0f}, Case{0.199f, 3.0f}, Case{0.2f, 1.5f}, Case{0.574f, 1.5f},
                         Case{0.575f, 1.0f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(m.MultiplierAt(c.distance), c.multiplier);
    }
}

TEST(MultiplierManager, MultipliedRewardsAreFloored) {
    struct Case {
        float multiplier;
        int base, reward;
    };
    // 1.5 x 45 is 67.5 and 1.25 x 7 is 8.75, so rounding to nearest would give 68 and 9 and fail
    // here.
    for (const Case c : {Case{1.5f, 45, 67}, Case{2.0f, 45, 90}, Case{1.0f, 45, 45}, Case{1.5f, 100, 150},
                         Case{1.25f, 7, 8}}) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.base);
        EXPECT_EQ(MultiplierManager::MultipliedReward(c.multiplier, c.base), c.reward);
    }
}

TEST(MultiplierManager, LabelsShowADecimalOnlyForAFraction) {
    struct Case {
        float multiplier;
        const char* label;
    };
    for (const Case c : {Case{1.5f, "x1.5"}, Case{2.0f, "x2"}, Case{1.0f, "x1"}, Case{3.0f, "x3"}, Case{2.5f, "x2.5"}})
        EXPECT_EQ(MultiplierManager::Label(c.multiplier), c.label);
}

TEST(MultiplierManager, TheArrowSwingsAcrossTheBarAndTheRewardFollowsIt) {
    test::FlowWorld w;
    w.MakeGameManager();  // its cash reward at displayed level 1: 100
    engine::GameObject* screen = w.Child("End Screen", nullptr, false);
    auto* bar = w.Child("Bar", screen)->AddComponent<engine::UiRect>();
    // Half of 900 is 450, the furthest the arrow gets from the centre on either side.
    bar->sizeDelta = {900.0f, 100.0f};
    auto* arrow = w.Child("Arrow", &bar->GetGameObject())->AddComponent<engine::UiRect>();
    arrow->GetTransform().SetLocalPosition({0.0f, 80.0f, 0.0f});
    auto* m = screen->AddComponent<MultiplierManager>();
    m->lowMultiplier = 1.0f;
    m->midMultiplier = 1.5f;
    m->highMultiplier = 2.0f;
    m->arrowSpeed = 1.5f;
    m->arrow = arrow;
    m->multiplierRewardDisplay = w.Child("Reward", screen)->AddComponent<engine::Text>();
    m->highMultiplierDisplay = w.Child("High", screen)->AddComponent<engine::Text>();
    m->midMultiplierDisplays.emplace_back(w.Child("Mid", screen)->AddComponent<engine::Text>());
    screen->SetActive(true);
    EXPECT_EQ(m->BaseReward(), 100);
    EXPECT_EQ(m->highMultiplierDisplay->GetText(), "x2");
    EXPECT_EQ(m->midMultiplierDisplays[0]->GetText(), "x1.5");
    // At the centre the high multiplier applies: 2 x 100.
    EXPECT_EQ(m->multiplierRewardDisplay->GetText(), "+200") << "it starts at the centre";

    float timer = 0.0f;
    for (int frame = 1; frame <= 150; ++frame) {
        w.Frames(1);
        // The phase is summed frame by frame, as a running timer would be, at 1.5 radians per
        // second.
        timer += test::FlowWorld::kFrame * 1.5f;
        float x = 450.0f * std::sin(timer);
        ASSERT_NEAR(arrow->GetTransform().LocalPosition().x, x, 0.05f) << "frame " << frame;
        EXPECT_EQ(arrow->GetTransform().LocalPosition().y, 80.0f);
        // Dropping the sign makes both halves of the bar pay alike. At x = -180 the fraction is
        // 0.4, the middle zone, so 1.5 x 100 = 150.
        float c = std::fabs(x) / 450.0f;
        // Away from the zone edges, where rounding could go either way.
        if (std::fabs(c - 0.2f) > 1e-3f && std::fabs(c - 0.575f) > 1e-3f) {
            EXPECT_EQ(m->CurrentReward(), c < 0.2f ? 200 : c < 0.575f ? 150 : 100) << "frame " << frame;
        }
        EXPECT_EQ(m->multiplierRewardDisplay->GetText(), "+" + std::to_string(m->CurrentReward()));
    }
}

}  // namespace
