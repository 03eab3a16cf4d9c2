// The duel through the real scenes: from the main scene's button into the duel, the fight with the duel
// stick, the timing gauge and the finishing move, the win and fail screens, the restart with its reward
// and interstitial, and the way back.

#include "DuelSteps.h"

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/_PVP/ExecutionPlayer.h"
#include "game/Scripts/_PVP/MinigameUI.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include "engine/ui/UiSystem.h"
#include <gtest/gtest.h>

namespace {

using Vantora::State;
using namespace test;

TEST(Duel, OpensFromTheMainSceneButton) {
    GameRun run;
    StartWithDuelMode(run, 1, "2");  // displayed level 4
    ASSERT_TRUE(run.IsShown(kDuelButton));
    OpenDuel(run);
    EXPECT_EQ(run.Saved(Duel::GameManager::PREFS_PVP_PLAYED), 1);
    NameAndFight(run, "Ann");
    EXPECT_TRUE(FightUntilComputerFalls(run));
}

}  // namespace
