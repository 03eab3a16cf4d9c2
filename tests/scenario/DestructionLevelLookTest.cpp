// Every destruction level drawn as the player meets it: the building just after the tap, then after a few
// of the scripted player's shots, to look at (pictures only; what the shots do is tested elsewhere).

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DestructionLevelLooks, EachLevelBeforeAndAfterAFewShots) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    struct Level {
        int counter;
        const char* name;
        int shots;
        int holdFrames;  // the automatic rifle is held for a burst
    };
    for (Level level : {Level{1, "house", 2, 1}, Level{2, "tower", 4, 1}, Level{3, "flats", 3, 1},
                        Level{4, "depot", 1, 40}, Level{5, "block", 3, 1}}) {
        SCOPED_TRACE(level.name);
        test::GameRun run(window.get());
        run.Save("DestructionLevel", level.counter);
        run.LaunchToLevel();
        test::DestructionPlayer player(run);
        player.EnterAndStart();
        run.Frames(1);
        run.Screenshot(std::string("destruction_look_") + level.name + "_before");
        for (int i = 0; i < level.shots && !player.Game().Completed(); ++i) {
            player.Shoot(level.holdFrames);
            run.RunUntil([&] { return player.BuildingsSettled(); }, 120);
            run.Seconds(0.4f);
        }
        run.Screenshot(std::string("destruction_look_") + level.name + "_after");
    }
}

// The tower's top after its middle is shot away, three times in its fall.
TEST(DestructionLevelLooks, ATowerTopFalling) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Save("DestructionLevel", 2);
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterAndStart();
    ASSERT_TRUE(player.ShootUntilCollapsed("Tower"));
    for (int i = 1; i <= 3; ++i) {
        run.Seconds(0.3f);
        run.Screenshot("destruction_look_tower_falling_" + std::to_string(i));
    }
}

}  // namespace
