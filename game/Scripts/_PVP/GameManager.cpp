/*
 * Runs one duel as a chain of StateManager states: Awake enters PreGame, StartGame enters Game,
 * and the two end sequences wait before entering EndGame or Revive. The win sequence records the
 * win in _levelWon and the restart sequence reads it to decide on paying the coins, so the reward
 * depends on the win delay having run out. Beside that flow, PlayerHit and Update share a timer
 * and a count that make up the combo.
 */
#include "game/Scripts/_PVP/GameManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/tween/Tween.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/_PVP/Player.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <string>

namespace Duel {

using Vantora::State;
using Vantora::StateManager;

void GameManager::Describe(engine::Fields<GameManager>& f) {
    f.Field("Joystick", &GameManager::Joystick);
    f.Field("nameField", &GameManager::nameField);
    f.Field("comboTime", &GameManager::comboTime, 1.0f);
    f.Field("comboCounter", &GameManager::comboCounter);
    f.Field("comboTween1", &GameManager::comboTween1);
    f.Field("comboTween2", &GameManager::comboTween2);
    f.Field("winCashReward", &GameManager::winCashReward, 100);
    f.Field("winRewardDisplay", &GameManager::winRewardDisplay);
    f.Field("winScreenDelay", &GameManager::winScreenDelay, 1.0f);
    f.Field("failScreenDelay", &GameManager::failScreenDelay, 1.0f);
    f.Field("executions", &GameManager::executions);
    f.Method("StartGame", &GameManager::StartGame);
    f.Method("Restart", &GameManager::Restart);
    f.Method("ReturnToMainScene", &GameManager::ReturnToMainScene);
}

void GameManager::CheckPlacement(engine::PlacementCheck& check) {
    std::vector<engine::TemplateRef> moves;
    // GetRandomExecution indexes the list without testing its size, so at least one entry has to
    // be there before the duel runs.
    if (!check.Read("executions", moves) || moves.empty())
        check.Fail("executions", "must list at least one finishing-move template");
}

void GameManager::Awake() {
    instance = this;
    engine::Time::targetFrameRate = 300;
    StateManager::SetState(State::PreGame);
    // Written as the scene wakes, before StartGame, so a duel that was opened but not started
    // counts as played too.
    engine::Prefs::SetInt(PREFS_PVP_PLAYED, 1);
    if (engine::InputField* field = nameField.Get()) field->SetText(engine::Prefs::GetString(PREFS_PLAYER_NAME, ""));
    // Each tween ends with the combo window.
    for (const auto& ref : {comboTween1, comboTween2})
        if (engine::Tween* tween = ref.Get()) tween->delay = comboTime - tween->duration;
}

void GameManager::StartGame() {
    StateManager::SetState(State::Game);
    GAEventManager::PVPGameStarted();
    std::string name = nameField ? nameField->GetText() : std::string();
    // The fallback is also what gets saved below, so after a start with an empty field the next
    // Awake fills in "Player".
    if (name.empty()) name = kDefaultName;
    if (Player* player = engine::FindObjectOfType<Player>()) player->SetName(name);
    engine::Prefs::SetString(PREFS_PLAYER_NAME, name);
}

void GameManager::PlayerHit() {
    // Each hit refills the whole window instead of adding to it. With comboTime 1, hits at 0, 0.8
    // and 1.6 seconds count 1, 2 and 3; a hit at 3 seconds starts again at 1.
    _comboTimer = comboTime;
    ++_comboCount;
    if (engine::Text* counter = comboCounter.Get()) {
        counter->SetText(std::to_string(_comboCount));
        counter->GetGameObject().SetActive(true);
    }
    for (const auto& ref : {comboTween1, comboTween2})
        if (engine::Tween* tween = ref.Get()) tween->Restart();
}

void GameManager::Update() {
    _comboTimer -= engine::Time::deltaTime;
    // The timer goes on falling below zero between combos, which has no effect because PlayerHit
    // assigns it. The counter text is not touched here and keeps its last number.
    if (_comboTimer <= 0.0f) _comboCount = 0;
}

const engine::TemplateRef& GameManager::GetRandomExecution() const {
    // The upper bound is the list's size, so this relies on the integer Range leaving that bound
    // out.
    return executions[engine::Random::Range(0, static_cast<int>(executions.size()))];
}

void GameManager::LevelCompleted() { StartRoutine(WinSequence()); }

void GameManager::LevelFailed() { StartRoutine(FailSequence()); }

engine::Routine GameManager::WinSequence() {
    if (engine::GameObject* stick = Joystick.Get()) stick->SetActive(false);
    // Waiting in real seconds keeps the delay at its full length when timeScale is lowered; the
    // scale goes back to 1 before the state changes.
    co_await engine::RealSeconds(winScreenDelay);
    // Set after the wait, so a restart sequence that gets to its check earlier pays nothing.
    _levelWon = true;
    engine::Time::timeScale = 1.0f;
    if (engine::Text* reward = winRewardDisplay.Get()) reward->SetText("+" + std::to_string(winCashReward));
    StateManager::SetState(State::EndGame);
}

// Leaves _levelWon untouched, so a restart after a lost duel adds no coins.
engine::Routine GameManager::FailSequence() {
    if (engine::GameObject* stick = Joystick.Get()) stick->SetActive(false);
    co_await engine::RealSeconds(failScreenDelay);
    engine::Time::timeScale = 1.0f;
    StateManager::SetState(State::Revive);
}

void GameManager::Restart() {
    // A second press before the reload would pay the reward twice.
    if (_restarting) return;
    _restarting = true;
    StartRoutine(RestartSequence());
}

engine::Routine GameManager::RestartSequence() {
    if (AdManager* ads = AdManager::instance.Get()) ads->ShowInterstitial();
    co_await engine::Seconds(0.1f);
    // Paid before the reload is requested, while this duel's _levelWon is still at hand.
    if (_levelWon) Vantora::CurrencyManager::AddCoins(winCashReward);
    Vantora::UI::LevelManager::ReloadScene();
}

void GameManager::ReturnToMainScene() { Vantora::UI::LevelManager::LoadMainScene(); }

}  // namespace Duel
