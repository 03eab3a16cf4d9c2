#pragma once
// Spins its object by `rotation` degrees per second about its local axes.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class Rotator : public engine::Behaviour {
  public:
    engine::Vector3 rotation;

    static void Describe(engine::Fields<Rotator>& f);

    void Update() override;
};
