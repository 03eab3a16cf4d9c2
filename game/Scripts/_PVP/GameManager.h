#pragma once
// One duel, from the pre-game screen with the name field through the fight to the win screen (a fixed
// cash reward, paid only when the player restarts from it) or the fail screen, then a restart with an
// interstitial or the way back to the main scene. Also counts the human's combo of sword touches.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class InputField;
class PlacementCheck;
class Text;
class Tween;
}  // namespace engine

namespace Duel {

class GameManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_PVP_PLAYED = "PVPPlayed";
    static constexpr const char* PREFS_PLAYER_NAME = "Player Name";
    static constexpr const char* kDefaultName = "Player";

    static inline engine::Ref<GameManager> instance;

    engine::Ref<engine::GameObject> Joystick;
    engine::Ref<engine::InputField> nameField;
    float comboTime = 1.0f;  // seconds of scaled time
    engine::Ref<engine::Text> comboCounter;
    engine::Ref<engine::Tween> comboTween1;
    engine::Ref<engine::Tween> comboTween2;
    int winCashReward = 100;
    engine::Ref<engine::Text> winRewardDisplay;
    float winScreenDelay = 1.0f;   // real seconds
    float failScreenDelay = 1.0f;  // real seconds
    std::vector<engine::TemplateRef> executions;

    static void Describe(engine::Fields<GameManager>& f);
    // A scene without a finishing move cannot finish a won duel: the load fails.
    static void CheckPlacement(engine::PlacementCheck& check);

    void Awake() override;
    void Update() override;

    void StartGame();
    void Restart();
    void ReturnToMainScene();
    void LevelCompleted();
    void LevelFailed();
    void PlayerHit();
    const engine::TemplateRef& GetRandomExecution() const;

    bool LevelWon() const { return _levelWon; }
    int ComboCount() const { return _comboCount; }

  private:
    engine::Routine WinSequence();
    engine::Routine FailSequence();
    engine::Routine RestartSequence();

    bool _levelWon = false;
    bool _restarting = false;
    float _comboTimer = 0.0f;
    int _comboCount = 0;
};

}  // namespace Duel
