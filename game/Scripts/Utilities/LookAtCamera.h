#pragma once
// Keeps its object facing the same way as the viewing camera (world-space bars and signs): the
// shoot-out gunner's camera while it is up, else the gameplay camera; its axes are read every frame.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class LookAtCamera : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<LookAtCamera>&);

    void LateUpdate() override;
};
