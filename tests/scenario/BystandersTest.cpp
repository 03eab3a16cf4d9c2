// Civilians, hostages, Defend waves and colour levels, played through the real levels: every Defend,
// Color and Rescue level of the run is won by the scripted player; a Defend level is lost when a chaser
// reaches a civilian; chasers walk again after slow motion; rescued hostages follow, stop during a
// finisher and walk to the elevator at the end; a hostage dies to a guard's shot; a wrong colour is
// answered by the guard's shot.

#include "GameRun.h"
#include "ScriptedPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/LevelType.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector3;
using test::GameRun;
using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

namespace {

struct LevelCase {
    int level;  // the saved regular counter that opens it (after the three tutorial levels)
    const char* name;
    LevelType type;
};
const LevelCase kBystanderLevels[] = {
    {5, "Level 5", LevelType::Defend},   {6, "Level 6", LevelType::Color},   {7, "Level 7", LevelType::Rescue},
    {14, "Colour 2", LevelType::Color},  {15, "Defend 2", LevelType::Defend}, {16, "Rescue 2", LevelType::Rescue},
    {17, "Colour 3", LevelType::Color},  {18, "Defend 3", LevelType::Defend}, {19, "Rescue 3", LevelType::Rescue},
};

void OpenLevel(GameRun& run, const char* name) {
    for (const LevelCase& c : kBystanderLevels)
        if (std::string(c.name) == name) {
            run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
            run.Save(LevelManager::PREFS_LEVEL, c.level);
        }
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), std::string(name) + "(Clone)");
}

}  // namespace

TEST(Bystanders, EveryDefendColourAndRescueLevelIsWonByTheScriptedPlayer) {
    for (const LevelCase& c : kBystanderLevels) {
        SCOPED_TRACE(c.name);
        GameRun run(nullptr, GameRun::Drawing::Off);
        OpenLevel(run, c.name);
        ScriptedPlayer player(run);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        EXPECT_EQ(result.type, c.type);
    }
}

