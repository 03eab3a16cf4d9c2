#pragma once
// What a player does in the duel in the scenario tests: open it from the main scene's button, name the
// fighter and fight the computer with the duel stick.

#include "GameRun.h"
#include "HeroSteps.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/_PVP/Enemy.h"
#include "game/Scripts/_PVP/GameManager.h"
#include "game/Scripts/_PVP/MinigameUI.h"
#include "game/Scripts/_PVP/Player.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test {

inline const std::string kDuelButton = "Canvas/Safe Area/Start Screen/Duel Button";
inline const std::string kDuelStart = "Canvas/Safe Area/Start Screen/";
inline const std::string kDuelWin = "Canvas/Safe Area/Win Screen/";
inline const std::string kDuelFail = "Canvas/Safe Area/Fail Screen/";

inline bool InState(Vantora::State state) { return Vantora::StateManager::currentState == state; }

// The main scene at regular level `level` with the remote configuration ready ("ad_set" 0 and "dpvp").
// A returning player who has seen the review prompt already, so nothing covers the start screen.
inline void StartWithDuelMode(GameRun& run, int level, const std::string& dpvp) {
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    StartRegular(run, level);
    run.services.ProgressAnalytics().SetRemoteValue("ad_set", "0");
    run.services.ProgressAnalytics().SetRemoteValue("dpvp", dpvp);
    run.services.ProgressAnalytics().MakeRemoteConfigsReady();
    run.Frames(4);
}

inline Duel::Player* DuelHuman() { return engine::FindObjectOfType<Duel::Player>(true); }
inline Duel::Enemy* DuelComputer() { return engine::FindObjectOfType<Duel::Enemy>(true); }

// Taps the main scene's duel button and waits for the duel's pre-game screen.
inline void OpenDuel(GameRun& run) {
    run.Tap(kDuelButton);
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneIndex() == 2 && run.IsShown(kDuelStart + "Fight Button"); }, 120))
        << "the duel scene never opened";
    EXPECT_TRUE(InState(Vantora::State::PreGame));
}

// Types `name` into the name field (nothing for an empty one) and taps the fight button.
inline void NameAndFight(GameRun& run, const std::string& name) {
    if (!name.empty()) {
        run.Tap(kDuelStart + "Name Field");
        engine::TextInput::PostText(name);
        engine::TextInput::PostKey(engine::TextInputKind::Submit);
        run.Frames(2);
    }
    run.Tap(kDuelStart + "Fight Button");
    ASSERT_TRUE(InState(Vantora::State::Game));
}

// The duel stick held from the lower middle of the screen, pushed by (x, y) of its reach (x toward the
// computer's fighter, y up), moved there over a few frames.
class DuelStick {
  public:
    explicit DuelStick(GameRun& run) : _run(run) {}
    ~DuelStick() { Release(); }

    void Push(float x, float y, int frames = 1) {
        engine::Vector2 origin{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.25f};
        if (!_held) {
            engine::Input::InjectPointerDown(origin);
            _run.Frames(1);
            _held = true;
        }
        engine::Input::InjectPointerMove(origin + engine::Vector2{x, y} * kReach);
        _run.Frames(frames);
    }
    void Release() {
        if (!_held) return;
        engine::Input::InjectPointerUp(engine::Input::MousePosition());
        _run.Frames(1);
        _held = false;
    }

  private:
    static constexpr float kReach = 140.0f;  // pixels: past the stick's circle
    GameRun& _run;
    bool _held = false;
};

// Walks in on the computer's fighter and swings the sword up and down until it is dead; false when it
// still stands after `seconds`.
inline bool FightUntilComputerFalls(GameRun& run, float seconds = 40.0f) {
    DuelStick stick(run);
    int frames = static_cast<int>(seconds * 60.0f);
    for (int f = 0; f < frames; f += 24) {
        Duel::Enemy* enemy = DuelComputer();
        Duel::Player* human = DuelHuman();
        if (!enemy || !human || enemy->IsDead) break;
        if (human->IsDead) return false;
        float gap = (enemy->GetTransform().Position() - human->GetTransform().Position()).Magnitude();
        bool high = (f / 24) % 2 == 0;
        stick.Push(gap > 1.3f ? 1.0f : 0.6f, high ? 1.0f : -1.0f, 24);
    }
    stick.Release();
    Duel::Enemy* enemy = DuelComputer();
    return enemy && enemy->IsDead;
}

// Waits for the timing gauge and taps when the arrow is at `fraction` of it (within a frame's swing).
inline void TapGaugeAt(GameRun& run, float fraction) {
    ASSERT_TRUE(run.RunUntil([] { return engine::FindObjectOfType<Duel::MinigameUI>() != nullptr; }, 600))
        << "no timing gauge after the kill";
    ASSERT_TRUE(run.RunUntil([&] {
        Duel::MinigameUI* gauge = engine::FindObjectOfType<Duel::MinigameUI>();
        return gauge && std::fabs(Duel::MinigameUI::ArrowFraction(gauge->Timer()) - fraction) < 0.04f;
    }, 600));
    engine::Vector2 anywhere{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.6f};
    run.Press(anywhere);
    run.Release(anywhere);
}

}  // namespace test
