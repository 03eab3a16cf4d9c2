#pragma once
// Removes its object when the run starts (the game state becomes Game): start-screen props in a level.

#include "engine/core/Behaviour.h"
#include "game/foundation/States/State.h"

namespace engine {
template <typename T>
class Fields;
}

class DestroyOnGameStart : public engine::Behaviour {
  public:

    static void Describe(engine::Fields<DestroyOnGameStart>& f);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnStateChanged(Vantora::State state);
};
