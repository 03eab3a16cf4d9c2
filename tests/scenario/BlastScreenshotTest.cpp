// A rocket's blast on the house drawn with GL in a hidden window: the fragments a moment after the hit,
// while they still pass through each other, and again once they meet, written as PNGs to look at.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlTestSupport.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Released fragments of the blast, and how many of them still pass through the others.
struct Released {
    int bodies = 0;
    int passing = 0;
};

Released CountReleased(test::GameRun& run) {
    Released r;
    for (engine::Rigidbody* body : run.world.FindObjectsOfType<engine::Rigidbody>()) {
        // Pre-calculated pieces are numbered; a collapse's pieces are not released by a blast.
        const std::string& name = body->GetGameObject().Name();
        if (name.find(" Fragment ") == std::string::npos || !std::isdigit(static_cast<unsigned char>(name.back())) ||
            !body->IsInWorld())
            continue;
        ++r.bodies;
        if (body->PassThroughGroup() != 0) ++r.passing;
    }
    return r;
}

TEST(BlastScreens, AHouseBlastsFragmentsPassThroughEachOtherThenMeet) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterFromStartScreen();
    player.StartLevel();
    run.Frames(1);
    player.Shoot();
    ASSERT_TRUE(run.RunUntil([&] { return CountReleased(run).bodies > 0; }, 120));
    const Released first = CountReleased(run);
    EXPECT_EQ(first.passing, first.bodies);
    run.Frames(2);
    run.Screenshot("blast_house_fragments_passing");
    run.Seconds(0.6f);
    const Released later = CountReleased(run);
    EXPECT_GE(later.bodies, first.bodies);
    EXPECT_EQ(later.passing, 0);
    run.Screenshot("blast_house_fragments_met");
}

}  // namespace
