// The duel drawn with GL in a hidden window (Xvfb in CI), written as PNG files to look at: the fight with
// both fighters, their swords, health bars and the stick; the timing gauge; a finishing move; and the main
// scene's duel button highlighted for a first-time player.

#include "DuelSteps.h"
#include "ScreenChecks.h"

#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/Scripts/_PVP/ExecutionPlayer.h"
#include "engine/render/GlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using namespace test;

TEST(DuelScreens, TheFightTheGaugeAndTheFinishingMove) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    GameRun run(window.get());
    StartWithDuelMode(run, 1, "2");
    run.Screenshot("duel_entry_highlight");  // a first-time player: the button lit over a dark cover
    OpenDuel(run);
    run.Screenshot("duel_start");
    NameAndFight(run, "Ann");

    {
        DuelStick stick(run);
        for (int i = 0; i < 8; ++i) stick.Push(i < 4 ? 1.0f : 0.5f, i % 2 ? -0.8f : 0.9f, 18);
        // The guard: the hand forward at chest height, the blade up against the computer's.
        stick.Push(0.6f, 0.0f, 20);
        engine::Image fight = run.Screenshot("duel_fight");
        Duel::Player* human = DuelHuman();
        Duel::Enemy* enemy = DuelComputer();
        ASSERT_TRUE(human && enemy);
        Vector3 side{0, 0, -0.9f};
        ExpectBodyStandsOut(fight, human->GetTransform().Position(), human->GetTransform().Position() + side, "the human");
        ExpectBodyStandsOut(fight, enemy->GetTransform().Position(), enemy->GetTransform().Position() - side, "the computer");
    }

    ASSERT_TRUE(FightUntilComputerFalls(run));
    ASSERT_TRUE(run.RunUntil([] { return engine::FindObjectOfType<Duel::MinigameUI>() != nullptr; }, 600));
    run.Frames(20);
    run.Screenshot("duel_gauge");
    TapGaugeAt(run, 0.5f);
    ASSERT_TRUE(run.RunUntil([] { return engine::FindObjectOfType<Duel::ExecutionPlayer>() != nullptr; }, 10));
    run.Seconds(1.2f);
    run.Screenshot("duel_finishing_move");
    ASSERT_TRUE(run.RunUntil([] { return InState(Vantora::State::EndGame); }, 600));
    run.Frames(10);
    run.Screenshot("duel_win");
}

}  // namespace
