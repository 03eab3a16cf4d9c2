#pragma once
// An enemy that waits until the run starts on its floor, then goes for the civilians. The level flow
// sets Walking; the chase itself arrives with the defend waves.

#include "game/Scripts/Entities/Enemy.h"

namespace engine {
template <typename T>
class Fields;
}

class ChasingEnemy : public Enemy {
  public:
    bool Walking = false;

    static void Describe(engine::Fields<ChasingEnemy>& f);
};
