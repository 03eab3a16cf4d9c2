#pragma once
// Marks what the hero stumbles on when its body runs into it (unless the level turns stumbling off).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class Obstacle : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<Obstacle>&) {}
};
