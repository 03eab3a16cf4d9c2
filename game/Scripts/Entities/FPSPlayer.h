#pragma once
// The first-person gunner of a shoot-out, as far as the level flow drives it: the ammunition stock that
// each kill but the last raises, and the stop the flow sets when the section ends. Aiming and firing
// arrive with the shoot-out.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class FPSPlayer : public engine::Behaviour {
  public:
    int startingAmmo = 0;
    int ammoBonusPerKill = 0;
    bool StopShooting = false;

    static void Describe(engine::Fields<FPSPlayer>& f);

    void Awake() override { _ammo = startingAmmo; }
    // A shoot-out kill that was not the last.
    void EnemyKilled() { _ammo += ammoBonusPerKill; }
    int Ammo() const { return _ammo; }

  private:
    int _ammo = 0;
};
