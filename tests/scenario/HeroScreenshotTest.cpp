// The hero in play, drawn with GL in a hidden window (Xvfb in CI) and written as PNG files to look at: a
// drawn path being walked, with the camera following, and a runner level mid-run. Each is also checked by
// a few things that would be wrong were the hero not drawn where it is.

#include "GameRun.h"
#include "HeroSteps.h"
#include "ScreenChecks.h"

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using engine::Vector2;
using engine::Vector3;
using test::ScreenOf;

TEST(HeroScreens, ADrawnPathWalkedWithTheCameraFollowing) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, 5);
    run.Frames(30);
    Player& hero = run.Hero();

    std::vector<Vector3> path = {hero.GetTransform().Position(), run.InLevel({0, 0, -6}), run.InLevel({-2.5f, 0, -1}),
                                 run.InLevel({2, 0, 6}), run.InLevel({0, 0, 20})};
    test::DrawPath(run, path);
    ASSERT_TRUE(hero.IsMoving());
    run.Seconds(1.5f);
    engine::Image shot = run.Screenshot("hero_drawn_path");
    test::ExpectBodyStandsOut(shot, hero.GetTransform().Position(),
                              hero.GetTransform().Position() + Vector3{1.6f, 0, 0}, "the hero");
    EXPECT_TRUE(CameraController::instance->InMoveMode);
}

TEST(HeroScreens, ARunnerLevelMidRun) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, 8);
    run.Frames(30);
    run.TouchPlayfield();
    Vector2 finger{270, 400};
    engine::Input::InjectPointerDown(finger);
    for (int i = 0; i < 40; ++i) {  // a slide to the left
        finger.x -= 4;
        engine::Input::InjectPointerMove(finger);
        run.Frames(1);
    }
    run.Seconds(0.5f);
    engine::Image shot = run.Screenshot("hero_runner");
    engine::Input::InjectPointerUp(finger);
    Player& hero = run.Hero();
    EXPECT_LT(hero.GetTransform().Position().x, -0.5f);
    EXPECT_GT(hero.GetTransform().Position().z, -10.0f);
    test::ExpectBodyStandsOut(shot, hero.GetTransform().Position(),
                              hero.GetTransform().Position() + Vector3{1.6f, 0, 0}, "the hero");
}

}  // namespace
