// The first tutorial's hint drawn with GL in a hidden window (Xvfb in CI), left as a PNG to look at: the
// hand on its way along the drag, its trail and the gold ring under the finger, before the first touch.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelHelperScreens, TheFirstTutorialsHandOnItsWay) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Tutorial 1(Clone)");
    run.Frames(20);  // the ring fills while the hand is on its way
    engine::GameObject* ring = run.Find("Tutorial 1(Clone)/Tutorial Hint/Ring");
    ASSERT_NE(ring, nullptr);
    engine::Image shot = run.Screenshot("tutorial_hint");
    // The ring's gold where it stands (its fill sweeps round from the top, so a point near its top edge).
    engine::Vector3 ringTop = ring->GetTransform().Position() + ring->GetTransform().Up() * 0.5f;
    engine::Vector2 at = test::ScreenOf(ringTop);
    engine::Color c = test::MeanAround(shot, {at.x, at.y, 0}, 1);
    EXPECT_GT(c.r, 0.7f) << "gold ring";
    EXPECT_GT(c.g, 0.55f);
    EXPECT_LT(c.b, 0.5f);
}

}  // namespace
