#pragma once
// Removes its object while the primary pointer is down (the first touch of a tutorial hint).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class DestroyOnInput : public engine::Behaviour {
  public:

    static void Describe(engine::Fields<DestroyOnInput>& f);

    void Update() override;
};
