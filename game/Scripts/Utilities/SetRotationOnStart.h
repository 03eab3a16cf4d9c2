#pragma once
// Turns its object to `rotation` (local Euler angles, degrees) before its first frame.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class SetRotationOnStart : public engine::Behaviour {
  public:
    engine::Vector3 rotation;

    static void Describe(engine::Fields<SetRotationOnStart>& f);

    void Start() override;
};
