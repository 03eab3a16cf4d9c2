#pragma once
// An enemy of the first-person shoot-out, as far as the level flow needs it: activated when the section
// starts, counted when it dies. Aiming, firing, routes and hit points arrive with the shoot-out.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class ShootoutEnemy : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<ShootoutEnemy>&);

    void Activate() { _active = true; }
    bool IsActive() const { return _active; }
    // Reports the kill and removes the enemy; later calls do nothing.
    void Die(const engine::Vector3& direction);

  private:
    bool _active = false;
    bool _dead = false;
};
