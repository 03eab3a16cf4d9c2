#pragma once
// The hero's reach in the levels fought on the run (a trigger on a child of the hero): every physics step
// it decides on each enemy inside it, as the hero's own touch does elsewhere. Nothing while the hero is
// busy or mid-slash.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class Player;

class AttackCollider : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<AttackCollider>&);

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Ref<Player> _player;
};
