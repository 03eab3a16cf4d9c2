#pragma once
// A prop with a trigger collider that plays its rotate transitions (a lid closing) once, when the first
// ragdoll bone of anyone - enemy or hero - falls into it. Living bodies do nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class RotateTransition;
}

class Container : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<Container>&);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool Triggered() const { return _triggered; }

  private:
    std::vector<engine::Ref<engine::RotateTransition>> _rotators;
    bool _triggered = false;
};
