#pragma once
// A boss; its death finishes the level whatever else is still alive. Its fight arrives with the bosses.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Fields.h"

class Boss : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<Boss>&) {}

    // Reports the boss kill and removes the boss; later calls do nothing.
    void Die(const engine::Vector3& direction);
    bool IsDead() const { return _dead; }

  private:
    bool _dead = false;
};
