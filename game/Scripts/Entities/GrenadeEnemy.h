#pragma once
// The grenade thrower. Outside wave levels the level flow leaves it out of the kills needed, and it gets
// no position marker. Its throwing arrives with the standing shooters.

#include "game/Scripts/Entities/Enemy.h"

namespace engine {
template <typename T>
class Fields;
}

class GrenadeEnemy : public Enemy {
  public:
    static void Describe(engine::Fields<GrenadeEnemy>& f);
};
