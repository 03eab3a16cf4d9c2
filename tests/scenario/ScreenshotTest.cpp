// The four screens a player sees around a level, drawn with GL in a hidden window (Xvfb in CI) and
// written as PNG files to look at: the loading overlay, the start screen, the fail screen and the win
// screen. Each is also checked by a few pixels that would be wrong if the screen were not drawn.

#include "GameRun.h"

#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using test::Dominant;
using test::Luminance;
using test::MeanAround;
using Vantora::State;
using Vantora::StateManager;

engine::Vector3 At(engine::Vector2 p) {
    return {p.x, p.y, 0.0f};
}

TEST(Screens, LoadingStartFailAndWin) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Launch();
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }));
    run.Seconds(3.0f);

    engine::Image loading = run.Screenshot("loading_overlay");
    ASSERT_EQ(loading.Width(), 540);
    ASSERT_EQ(loading.Height(), 960);
    engine::Vector2 bar = run.ScreenCentreOf("Canvas/Loading Overlay/Bar");
    // Half the loading time: the bar is green on its left quarter, still the track on its right quarter.
    EXPECT_EQ(Dominant(MeanAround(loading, At({bar.x - 90, bar.y}), 2)), 1);
    EXPECT_NE(Dominant(MeanAround(loading, At({bar.x + 90, bar.y}), 2)), 1);

    run.WaitForLevel();
    engine::Image start = run.Screenshot("start_screen");
    engine::Vector2 title = run.ScreenCentreOf("Canvas/Safe Area/Start Screen/Title");
    int lit = 0;
    for (int dx = -200; dx <= 200; ++dx)
        for (int dy = -20; dy <= 20; ++dy)
            if (Luminance(MeanAround(start, At({title.x + dx, title.y + dy}), 0)) > 0.6f) ++lit;
    EXPECT_GT(lit, 800) << "the title's letters";

    run.TouchPlayfield();
    run.Hero().Die();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }));
    run.Seconds(1.5f);
    engine::Image fail = run.Screenshot("fail_screen");
    EXPECT_EQ(
        Dominant(MeanAround(
            fail, At(run.ScreenCentreOf("Canvas/Safe Area/Fail Screen/Revive Offer/Revive Button")), 3)),
        1)
        << "the green revive button";

    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("Canvas/Safe Area/Fail Screen/Retry Button"); }));
    run.Tap("Canvas/Safe Area/Fail Screen/Retry Button");
    run.WaitForLevel();
    run.TouchPlayfield();
    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    run.Seconds(0.5f);
    engine::Image win = run.Screenshot("win_screen");
    EXPECT_EQ(Dominant(MeanAround(
                  win, At(run.ScreenCentreOf("Canvas/Safe Area/End Screen/Win Screen/Collect Button")), 3)),
              1);
    engine::Vector2 reward = run.ScreenCentreOf("Canvas/Safe Area/End Screen/Win Screen/Reward");
    int gold = 0;
    for (int dx = -120; dx <= 120; ++dx)
        if (Dominant(MeanAround(win, At({reward.x + dx, reward.y}), 0), 0.05f) == 0) ++gold;
    EXPECT_GT(gold, 10) << "the reward's yellow digits";
}

}  // namespace
