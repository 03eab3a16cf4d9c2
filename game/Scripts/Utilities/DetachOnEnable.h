#pragma once
// Leaves its parent when enabled, keeping its place in the world.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class DetachOnEnable : public engine::Behaviour {
  public:

    static void Describe(engine::Fields<DetachOnEnable>& f);

    void OnEnable() override;
};
