#pragma once
// The executioner puppet of a finishing-move template. Started with the human fighter, it puts itself and
// the victim puppet in the framing camera, waits out its clip (and Delay), hands the human fighter back
// where the puppet stands and starts the win sequence. Its clip's events zoom and play the cues.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class Enemy;
class ExecutionEnemy;
class Player;

class ExecutionPlayer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CameraTarget;
    float Delay = 0.0f;  // seconds after the clip

    static void Describe(engine::Fields<ExecutionPlayer>& f);

    void StartExecutionSequence(Player* player);
    void StartExecution(Player* player, Enemy* enemy);

    void ZoomIn();
    void ZoomOut();
    void PlaySlashFX();
    void PlayKick();

  private:
    engine::Routine ExecutionSequence(engine::Ref<Player> player);
};

}  // namespace Duel
