// The destruction levels played through the real scenes: in from the start screen, won by shots, lost when
// the shots run out, retried, skipped, and back to the main scene with the level counter kept.

#include "DestructionPlayer.h"
#include "GameRun.h"

#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/Explosive.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using Vantora::State;
using Vantora::StateManager;

namespace test {

namespace {
constexpr const char* kCounter = "DestructionLevel";
}

TEST(Destruction, FromTheStartScreenTheFirstLevelIsWonByShots) {
    GameRun run;
    run.LaunchToLevel();
    ASSERT_TRUE(run.IsShown("Canvas/Safe Area/Start Screen/Destruction Button"));
    DestructionPlayer player(run);
    player.EnterFromStartScreen();
    EXPECT_EQ(run.SceneIndex(), 4);
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/Start Prompt"));
    player.StartLevel();
    EXPECT_EQ(StateManager::currentState, State::Game);
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/Playing Screen"));
    EXPECT_TRUE(player.Game().Buildings().size() == 1u);
    const int shots = player.Game().Ammo;
    EXPECT_GT(shots, 0);
    ASSERT_TRUE(player.WinByShooting());
    EXPECT_LT(player.Game().Ammo, shots);
    EXPECT_GE(player.Game().DestructionPercentages()[0], player.Game().DestructionGoal * 0.01f);
    player.WaitForPanel("Win Panel");
    EXPECT_EQ(StateManager::currentState, State::EndGame);
    EXPECT_EQ(run.Saved(kCounter), 2);
    EXPECT_FALSE(run.IsShown("Canvas/Safe Area/Fail Panel"));
}

TEST(Destruction, ALevelIsLostWhenTheShotsRunOutThenRetriedAndSkipped) {
    GameRun run;
    run.LaunchToLevel();
    DestructionPlayer player(run);
    player.EnterAndStart();
    while (player.Game().Ammo > 0) {
        player.ShootIntoTheSky();
        run.Seconds(0.3f);
    }
    // Spent: a further press launches nothing.
    EXPECT_FALSE(player.Game().WeaponFired());
    player.WaitForPanel("Fail Panel");
    EXPECT_EQ(StateManager::currentState, State::Revive);
    EXPECT_FALSE(player.Game().Completed());
    EXPECT_EQ(run.Saved(kCounter, 1), 1);

    const int loads = run.SceneLoads();
    run.Tap("Canvas/Safe Area/Fail Panel/Retry Button");
    player.WaitForLevelScene();
    EXPECT_GT(run.SceneLoads(), loads);
    EXPECT_EQ(run.SceneIndex(), 4);
    EXPECT_EQ(run.Saved(kCounter, 1), 1);

    player.StartLevel();
    player.Game().LevelFailed();
    player.WaitForPanel("Fail Panel");
    run.Tap("Canvas/Safe Area/Fail Panel/Skip Button");
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }, 300));
    EXPECT_EQ(run.Saved(kCounter), 2);
}

// A win counts the level once: a skip after it (or a second completion) does not advance the counter again.
TEST(Destruction, SkipAfterAWinAdvancesOnce) {
    GameRun run;
    run.LaunchToLevel();
    DestructionPlayer player(run);
    player.EnterAndStart();
    player.Game().LevelCompleted();
    player.Game().LevelCompleted();
    EXPECT_EQ(run.Saved(kCounter), 2);
    player.Game().SkipLevel();
    run.Frames(3);
    EXPECT_EQ(run.Saved(kCounter), 2);
    EXPECT_EQ(run.SceneIndex(), 1);
}

TEST(Destruction, BackToTheMainSceneTheCounterIsKeptAcrossARestart) {
    GameRun run;
    run.LaunchToLevel();
    DestructionPlayer player(run);
    player.EnterAndStart();
    ASSERT_TRUE(player.WinByShooting());
    player.WaitForPanel("Win Panel");
    EXPECT_EQ(run.Saved(kCounter), 2);
    // A restart after the win plays the record of the advanced counter.
    run.Tap("Canvas/Safe Area/Win Panel/Menu Button");
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 1; }, 300));
    run.WaitForLevel();
    EXPECT_EQ(run.Saved(kCounter), 2);
    player.EnterFromStartScreen();
    EXPECT_EQ(run.SceneIndex(), 5);  // the tower, the second record
    player.StartLevel();
    player.Game().Restart();
    player.WaitForLevelScene();
    EXPECT_EQ(run.SceneIndex(), 5);
    EXPECT_EQ(run.Saved(kCounter), 2);
}

TEST(Destruction, EveryLevelIsWonByTheScriptedPlayer) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        GameRun run;
        run.Save(kCounter, level);
        run.LaunchToLevel();
        DestructionPlayer player(run);
        player.EnterFromStartScreen();
        EXPECT_EQ(run.SceneIndex(), 3 + level);
        player.StartLevel();
        // Where there are explosive props, the first shot goes at one: the chain does the rest.
        std::vector<DestructionLevel::Explosive*> props = run.world.FindObjectsOfType<DestructionLevel::Explosive>();
        if (!props.empty()) {
            const engine::Vector3 at = props.front()->GetTransform().Position() + engine::Vector3::up * 0.5f;
            player.ShootAt(at, player.Weapon()->autoFire ? 12 : 1);
            run.Seconds(1.0f);
            // One hit set off at least two: the chain.
            EXPECT_LE(run.world.FindObjectsOfType<DestructionLevel::Explosive>().size() + 2, props.size());
        }
        EXPECT_TRUE(player.WinByShooting()) << "goal " << player.Game().DestructionGoal << ", reached "
                                            << player.Game().DestructionPercentages()[0];
        player.WaitForPanel("Win Panel");
        EXPECT_EQ(run.Saved(kCounter), level + 1);
    }
}

}  // namespace test

namespace test {

namespace {

std::vector<engine::GameObject*> CollapsedPieces(GameRun& run, const std::string& building) {
    std::vector<engine::GameObject*> out;
    for (engine::Rigidbody* body : run.world.FindObjectsOfType<engine::Rigidbody>())
        if (body->GetGameObject().Name() == building + " Fragment Collapsed") out.push_back(&body->GetGameObject());
    return out;
}

}  // namespace

// The tower's middle shot away from where the orbit has carried the camera: what stood above it falls as
// one piece named after the tower.
TEST(Destruction, ATowerCollapsesAfterItsMiddleIsShotAway) {
    GameRun run;
    run.Save(kCounter, 2);
    run.LaunchToLevel();
    DestructionPlayer player(run);
    player.EnterFromStartScreen();
    ASSERT_EQ(run.SceneIndex(), 5);
    player.StartLevel();
    Shardwell::VoxelObject* tower = player.Game().Buildings()[0].Get();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(tower->collapse);
    const int before = tower->GetVoxelCount();
    std::vector<engine::GameObject*> pieces;
    while (pieces.empty() && player.Game().Ammo > 0) {
        player.Shoot();
        run.RunUntil([&] { return !CollapsedPieces(run, "Tower").empty(); }, 150);
        pieces = CollapsedPieces(run, "Tower");
    }
    ASSERT_FALSE(pieces.empty()) << "nothing collapsed with " << player.Game().Ammo << " shots left";
    engine::Ref<engine::GameObject> piece(pieces.front());
    const float startY = piece->GetTransform().Position().y;
    run.Seconds(0.5f);
    ASSERT_TRUE(piece.Get());
    EXPECT_LT(piece->GetTransform().Position().y, startY);  // it falls
    EXPECT_LT(tower->GetVoxelCount(), before);
}

}  // namespace test

namespace test {

// The fuel depot: one bullet into the first barrel sets off all three in one frame, and their blasts
// damage the house behind them.
TEST(Destruction, OneShotIntoABarrelChainsTheDepotsExplosives) {
    GameRun run;
    run.Save(kCounter, 4);
    run.LaunchToLevel();
    DestructionPlayer player(run);
    player.EnterFromStartScreen();
    ASSERT_EQ(run.SceneIndex(), 7);
    player.StartLevel();
    ASSERT_TRUE(player.Weapon()->autoFire);
    std::vector<DestructionLevel::Explosive*> barrels = run.world.FindObjectsOfType<DestructionLevel::Explosive>();
    ASSERT_EQ(barrels.size(), 3u);
    Shardwell::VoxelObject* house = player.Game().Buildings()[0].Get();
    const int before = house->GetVoxelCount();
    const engine::Vector3 first = barrels.front()->GetTransform().Position() + engine::Vector3::up * 0.5f;
    player.ShootAt(first, 3);
    ASSERT_TRUE(run.RunUntil([&] { return run.world.FindObjectsOfType<DestructionLevel::Explosive>().empty(); }, 120))
        << run.world.FindObjectsOfType<DestructionLevel::Explosive>().size() << " barrels left";
    run.Seconds(0.5f);
    EXPECT_LT(house->GetVoxelCount(), before);
    EXPECT_GT(player.Game().DestructionPercentages()[0], 0.05f);
}

}  // namespace test
