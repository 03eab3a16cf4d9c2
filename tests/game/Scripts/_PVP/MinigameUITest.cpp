// The finishing-move gauge: the success band's inclusive bounds, the arrow's swing in real time whatever
// the game's time scale, the band's placement, and the tap that ends it.

#include "game/Scripts/_PVP/MinigameUI.h"

#include "engine/core/Time.h"
#include "game/Scripts/ScriptsUiWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

using Duel::MinigameUI;

TEST(MinigameUIBand, BoundsAreInclusive) {
    struct Case {
        float fraction;
        bool success;
    };
    for (Case c : {Case{0.39f, false}, Case{0.4f, true}, Case{0.5f, true}, Case{0.6f, true}, Case{0.61f, false},
                   Case{0.0f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(MinigameUI::InBand(c.fraction, 0.4f, 0.6f), c.success);
    }
    // A timer of 0 maps to fraction 0, so a band that begins at 0 accepts an immediate tap, while
    // one that begins at 0.01 does not.
    EXPECT_TRUE(MinigameUI::InBand(MinigameUI::ArrowFraction(0.0f), 0.0f, 0.2f)) << "a tap at once is the left end";
    EXPECT_FALSE(MinigameUI::InBand(MinigameUI::ArrowFraction(0.0f), 0.01f, 0.2f));
}

class MinigameUITest : public ::testing::Test {
  protected:
    MinigameUITest() {
        engine::Input::Reset();
        engine::GameObject* root = engine::GameObject::Create("Gauge");
        // Kept inactive until every field is set: the band and the arrow are placed from these
        // values on activation, and the placement test reads them without running a single frame.
        root->SetActive(false);
        gauge = root->AddComponent<MinigameUI>();
        engine::GameObject* holder = engine::GameObject::Create("Band Holder", &root->GetTransform());
        engine::GameObject* band = engine::GameObject::Create("Band", &holder->GetTransform());
        gauge->gaugeSuccess = band->AddComponent<engine::UiRect>();
        gauge->gaugeSuccess->sizeDelta = {44, 1};
        arrow = &engine::GameObject::Create("Arrow", &root->GetTransform())->GetTransform();
        // The swing is centred on where the arrow starts, so with a gauge of 600 it runs from x =
        // -290 to 310. The odd offsets 10 and 5 show that x is kept as the centre and y is left
        // alone.
        arrow->SetLocalPosition({10, 5, 0});
        gauge->arrow = arrow;
        gauge->arrowSpeed = engine::Mathf::PI;
        gauge->gaugeLength = 600;
        gauge->successMinTreshold = 0.4f;
        gauge->successMaxTreshold = 0.6f;
        root->SetActive(true);
    }
    ~MinigameUITest() override {
        // The time scale and the input are static and outlive the fixture, so a leftover 0.25 or a
        // pending tap would reach the next test.
        engine::Time::timeScale = 1.0f;
        engine::Input::Reset();
    }

    test::ScriptsUiWorld scene;
    // Bound to a member of scene, so scene has to stay declared before it.
    engine::World& world = scene.world;
    MinigameUI* gauge = nullptr;
    engine::Transform* arrow = nullptr;
};

TEST_F(MinigameUITest, TheBandSitsOnItsFractionOfTheGauge) {
    engine::UiRect* band = gauge->gaugeSuccess.Get();
    EXPECT_NEAR(band->GetTransform().LocalPosition().y, 0.0f, 1e-4f) << "centred: 0.5 of the gauge";
    // The band covers 0.4 to 0.6 of 600, so it is 0.2 * 600 = 120 long, replacing the 1 set by the
    // fixture.
    EXPECT_NEAR(band->sizeDelta.y, 120.0f, 1e-3f);
    EXPECT_EQ(band->sizeDelta.x, 44.0f) << "its other size stays";
    EXPECT_NEAR(arrow->LocalPosition().x, 10 - 300, 1e-3f) << "starts at the left end";
}

TEST_F(MinigameUITest, TheArrowCrossesInOneRealSecondAtAnyTimeScale) {
    for (float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        engine::Time::timeScale = scale;
        float before = gauge->Timer();
        // Sixty steps make one real second, which at a speed of PI moves the timer by PI, one
        // crossing. Scaled time would give only PI / 4 in the 0.25 round.
        for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
        EXPECT_NEAR(gauge->Timer() - before, engine::Mathf::PI, 1e-3f);
    }
    // Two crossings: back at the left end.
    EXPECT_NEAR(arrow->LocalPosition().x, 10 - 300, 0.5f);
    EXPECT_NEAR(arrow->LocalPosition().y, 5.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
    EXPECT_NEAR(arrow->LocalPosition().x, 10 + 300, 0.5f) << "one real second later at the right end";
}

TEST_F(MinigameUITest, ATapEndsTheGaugeOnce) {
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    // The Ref turns false once its object is destroyed, whereas the raw gauge pointer would dangle
    // and must not be read after the tap's step.
    engine::Ref<MinigameUI> held = gauge;
    engine::Input::InjectPointerDown({100, 100});
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(held) << "removed at the end of the tap's frame";
    // Passing true searches inactive objects too, so a gauge that was merely hidden would still be
    // found.
    EXPECT_EQ(engine::FindObjectOfType<MinigameUI>(true), nullptr);
}

}  // namespace
