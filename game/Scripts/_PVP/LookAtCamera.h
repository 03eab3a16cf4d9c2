#pragma once
// A billboard: every frame the object faces the same way as the main camera.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class LookAtCamera : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<LookAtCamera>&) {}
    void Update() override;
};

}  // namespace Duel
