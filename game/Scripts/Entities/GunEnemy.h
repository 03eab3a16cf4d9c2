#pragma once
// A gun guard. It wakes only when it sees the hero, so the hero's alert sphere leaves it asleep. Its
// patrol, sight and shooting arrive with the guards.

#include "game/Scripts/Entities/Enemy.h"

namespace engine {
template <typename T>
class Fields;
}

class GunEnemy : public Enemy {
  public:
    static void Describe(engine::Fields<GunEnemy>& f);
};
