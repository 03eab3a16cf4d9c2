// A destruction level played with workers that start every job late, as on a loaded machine, comes out
// exactly as with quick ones: the same share destroyed, the same cells left and the same loose bodies on every
// frame. Hits' work runs on workers; its results must land on fixed frames, not on whichever frame they end.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/Scripts/DestructionLevels/Explosive.h"
#include "game/voxel/VoxelObject.h"

#include "engine/jobs/JobSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace test {

namespace {

constexpr std::chrono::microseconds kLate{6000};  // several frames of these tests' pace

struct FrameState {
    float destroyed = 0.0f;
    int cells = 0;
    int bodies = 0;
    bool operator==(const FrameState&) const = default;
};

class WorkerDelay {
public:
    explicit WorkerDelay(std::chrono::microseconds delay) : _previous(engine::JobSystem::WorkerDelay()) {
        engine::JobSystem::SetWorkerDelay(delay);
    }
    ~WorkerDelay() { engine::JobSystem::SetWorkerDelay(_previous); }
    WorkerDelay(const WorkerDelay&) = delete;
    WorkerDelay& operator=(const WorkerDelay&) = delete;

private:
    std::chrono::microseconds _previous;
};

// Shots at the centre on a fixed beat, never waiting on the buildings, and the state after every frame.
std::vector<FrameState> PlayOnABeat(int level, std::chrono::microseconds delay) {
    GameRun run;
    run.Save("DestructionLevel", level);
    run.LaunchToLevel();
    DestructionPlayer player(run);
    player.EnterAndStart();
    // Late from the first shot on; the load is the same either way.
    WorkerDelay slow(delay);
    std::vector<FrameState> frames;
    if (::testing::Test::HasFatalFailure()) return frames;
    auto record = [&] {
        FrameState s;
        const std::vector<float>& shares = player.Game().DestructionPercentages();
        s.destroyed = shares.empty() ? 0.0f : shares[0];
        for (const auto& ref : player.Game().Buildings())
            if (const Shardwell::VoxelObject* b = ref.Get()) s.cells += b->GetVoxelCount();
        for (const engine::Rigidbody* body : run.world.FindObjectsOfType<engine::Rigidbody>())
            if (body->GetGameObject().ActiveInHierarchy()) ++s.bodies;
        frames.push_back(s);
    };
    record();  // before the first shot
    constexpr int kShots = 5;
    constexpr int kBeat = 40;  // frames from one press to the next
    for (int shot = 0; shot < kShots && !player.Game().Completed(); ++shot) {
        player.Shoot(player.Weapon() && player.Weapon()->autoFire ? 20 : 1);
        for (int k = 0; k < kBeat; ++k) {
            run.Frames(1);
            record();
        }
    }
    return frames;
}

}  // namespace

TEST(DestructionTiming, LateWorkersDestroyTheSameOnTheSameFrames) {
    for (int level : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(level);
        const std::vector<FrameState> quick = PlayOnABeat(level, std::chrono::microseconds{0});
        const std::vector<FrameState> late = PlayOnABeat(level, kLate);
        ASSERT_FALSE(quick.empty());
        ASSERT_EQ(quick.size(), late.size());
        // The shots did something: a trace of an untouched building would match whatever the timing.
        EXPECT_GT(quick.back().destroyed, 0.0f);
        EXPECT_LT(quick.back().cells, quick.front().cells);
        for (size_t f = 0; f < quick.size(); ++f) {
            if (quick[f] == late[f]) continue;
            ADD_FAILURE() << "frame " << f << ": quick workers " << quick[f].destroyed << " destroyed, "
                          << quick[f].cells << " cells, " << quick[f].bodies << " bodies; late workers "
                          << late[f].destroyed << ", " << late[f].cells << ", " << late[f].bodies;
            break;
        }
    }
}

// The scripted player's whole round over every level, with every job started late: each is still won.
TEST(DestructionTiming, EveryLevelIsWonWithLateWorkers) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        GameRun run;
        run.Save("DestructionLevel", level);
        run.LaunchToLevel();
        DestructionPlayer player(run);
        player.EnterAndStart();
        WorkerDelay slow(kLate);
        std::vector<DestructionLevel::Explosive*> props = run.world.FindObjectsOfType<DestructionLevel::Explosive>();
        if (!props.empty()) {
            player.ShootAt(props.front()->GetTransform().Position() + engine::Vector3::up * 0.5f,
                           player.Weapon()->autoFire ? 12 : 1);
            run.Seconds(1.0f);
        }
        EXPECT_TRUE(player.WinByShooting()) << "goal " << player.Game().DestructionGoal << ", reached "
                                            << player.Game().DestructionPercentages()[0];
        player.WaitForPanel("Win Panel");
        EXPECT_EQ(run.Saved("DestructionLevel"), level + 1);
    }
}

}  // namespace test
