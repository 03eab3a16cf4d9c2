#pragma once
// The human's fighter: the duel stick drives it. Its killing blow on the computer slows the game and,
// after delayBeforeMinigame real seconds, opens the timing gauge; the gauge's result plays a finishing
// move or drops the computer's fighter as a ragdoll. Its own death drops it as a ragdoll and starts the
// fail sequence.

#include "engine/core/routine/Routine.h"
#include "game/Scripts/_PVP/Character.h"

namespace Duel {

class Enemy;

class Player : public Character {
  public:
    static constexpr const char* kGaugeParent = "Canvas/Safe Area/In-Game Screen";

    engine::TemplateRef minigameUI;
    float delayBeforeMinigame = 0.5f;  // real seconds
    float delayAfterExecution = 0.5f;  // seconds, handed to the finishing move

    static void Describe(engine::Fields<Player>& f);

    void OnEnable() override;
    void Update() override;
    void SetUp() override;
    void Die(const engine::Vector3& direction) override;
    void RegisterHit() override;
    void KillTarget(Character& target) override;

    void EndMinigame(bool success);
    engine::GameObject* Gauge() const { return _minigameUI.Get(); }

  private:
    engine::Routine MinigameDelay(engine::Ref<Enemy> enemy);

    engine::Ref<engine::GameObject> _minigameUI;
    engine::Ref<Enemy> _enemyToExecute;
    float _yBeforeExecution = 0.0f;
};

}  // namespace Duel
