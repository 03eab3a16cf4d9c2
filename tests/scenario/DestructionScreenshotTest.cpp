// The destruction levels drawn with GL in a hidden window and written as PNGs to look at: a house before
// and after rockets, a tower's upper part falling after its middle was shot away, and the grenade
// launcher's predicted arc while aiming at the flats.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// One more frame, drawn (a windowed run draws only the frames looked at), kept as a screenshot.
void Shot(test::GameRun& run, const char* name) { run.Screenshot(name); }

TEST(DestructionScreens, AHouseBeforeAndAfterRockets) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterAndStart();
    run.Frames(1);
    Shot(run, "destruction_house_before");
    for (int i = 0; i < 2; ++i) {
        player.Shoot();
        run.Seconds(1.0f);
    }
    run.Seconds(0.3f);
    EXPECT_GT(player.Game().Buildings()[0]->DestructionPercentage(), 0.05f);
    Shot(run, "destruction_house_after");
}

TEST(DestructionScreens, ATowerCollapseInFlight) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Save("DestructionLevel", 2);
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterAndStart();
    ASSERT_TRUE(player.ShootUntilCollapsed("Tower"));
    run.Seconds(0.25f);
    Shot(run, "destruction_tower_collapse");
}

TEST(DestructionScreens, TheGrenadeLaunchersAimLine) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Save("DestructionLevel", 3);
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterAndStart();
    DestructionLevel::Demo_Weapon* weapon = player.Weapon();
    ASSERT_NE(weapon, nullptr);
    ASSERT_FALSE(weapon->showCrosshairOnAim);
    const engine::Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.6f};
    run.Press(middle);
    engine::Input::InjectPointerMove({middle.x + 40.0f, middle.y + 60.0f});
    run.Frames(3);
    ASSERT_NE(weapon->lineRenderer, nullptr);
    EXPECT_TRUE(weapon->lineRenderer->Enabled());
    EXPECT_EQ(weapon->lineRenderer->PositionCount(), DestructionLevel::Demo_Weapon::kLinePoints);
    Shot(run, "destruction_aim_line");
    run.Release({middle.x + 40.0f, middle.y + 60.0f});
    EXPECT_FALSE(weapon->lineRenderer->Enabled());
}

}  // namespace
