// A rocket's blast on the house drawn with GL in a hidden window: the fragments a moment after the hit,
// while they still pass through each other, and again once they meet; and a blast big enough to go out
// over more than one step, as it starts and once out; and about 2,000 fragments of the flats. Written as
// PNGs to look at.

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
    player.EnterAndStart();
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

namespace {

// The middle of the building's front face: the first filled cell from the front along the grid's y.
engine::Vector3 FrontMiddle(const Shardwell::VoxelObject& b) {
    const auto& size = b.Data().Size;
    const int x = size.x / 2, z = size.z / 2;
    int y = 0;
    while (y < size.y && !(*b.Data().Blocks)[b.Data().To1D(x, y, z)].active) ++y;
    return b.GridToScene(engine::Vector3{float(x), float(y), float(z)});
}

}  // namespace

TEST(BlastScreens, ABigBlastOnTheHouseGoesOutAsOneWave) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterAndStart();
    run.Frames(1);
    engine::Ref<Shardwell::VoxelObject> houseRef = DestructionLevel::GameManager::instance->Buildings().front();
    Shardwell::VoxelObject* house = houseRef.Get();
    ASSERT_TRUE(house);
    const int cells = house->GetVoxelCount();
    const int fragments = static_cast<int>(house->Fragments().size());
    // Far more than one step's share: the wave takes more than one step.
    house->AddDestruction(600.0f, FrontMiddle(*house), engine::Vector3::back, 100.0f);
    ASSERT_TRUE(run.RunUntil([&] { return CountReleased(run).bodies > 0; }, 10));
    run.Screenshot("blast_house_wave_going_out");
    // An emptied house is removed once its last mesh comes out empty, which may be before the wave ends:
    // the rest of the wave still goes out.
    ASSERT_TRUE(run.RunUntil([&] { return !houseRef.Get() || !house->FragmentReleaseRunning(); }, 20));
    // The whole house is in reach: every fragment is out, no cell left.
    EXPECT_GT(fragments, 250);
    EXPECT_EQ(CountReleased(run).bodies, fragments);
    if (houseRef.Get()) {
        EXPECT_EQ(house->GetVoxelCount(), 0);
    }
    EXPECT_GT(cells, 0);
    run.Frames(6);
    run.Screenshot("blast_house_wave_out");
}

// About 2,000 fragments of the flats in one blast: the wave as it starts, once its edge is out, and once
// the pieces fall.
TEST(BlastScreens, AWideBlastOnTheFlatsGoesOutAsOneWave) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    run.Save("DestructionLevel", 3);
    run.LaunchToLevel();
    test::DestructionPlayer player(run);
    player.EnterAndStart();
    run.Frames(1);
    Shardwell::VoxelObject* flats = DestructionLevel::GameManager::instance->Buildings().front().Get();
    ASSERT_TRUE(flats);
    const int cells = flats->GetVoxelCount();
    flats->AddDestruction(1750.0f, FrontMiddle(*flats), engine::Vector3::back, 20.0f);
    ASSERT_TRUE(run.RunUntil([&] { return CountReleased(run).bodies > 0; }, 10));
    EXPECT_TRUE(flats->FragmentReleaseRunning());
    run.Screenshot("blast_flats_wave_going_out");
    ASSERT_TRUE(run.RunUntil([&] { return !flats->FragmentReleaseRunning(); }, 30));
    EXPECT_GT(CountReleased(run).bodies, 1500);
    EXPECT_LT(flats->GetVoxelCount(), cells);
    run.Screenshot("blast_flats_wave_out");
    run.Seconds(0.5f);
    run.Screenshot("blast_flats_wave_falling");
}
