#pragma once
// Marks the shoot-out gunner's camera; FPSCamera::instance is it while its object lives, so what faces
// the viewer can face this camera during a shoot-out and the main camera otherwise.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class FPSCamera : public engine::Behaviour {
  public:
    static inline engine::Ref<FPSCamera> instance;

    static void Describe(engine::Fields<FPSCamera>&);

    void Awake() override { instance = this; }
};
