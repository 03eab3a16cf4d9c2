#pragma once
// Shows its children only while the run is in play: hidden from creation, shown when the state becomes Game, hidden again whenever it leaves Game.

#include "engine/core/Behaviour.h"
#include "game/foundation/States/State.h"

namespace engine {
template <typename T>
class Fields;
}

class EnableOnStart : public engine::Behaviour {
  public:

    static void Describe(engine::Fields<EnableOnStart>& f);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnStateChanged(Vantora::State state);
    void ShowChildren(bool shown);
};
