#pragma once
// Glides its object's local position onto a marker's local position when asked: after `delay`, linearly
// over `duration`, in scaled game time, following a marker that moves meanwhile. Each Move runs its own
// glide; nothing stops an earlier one.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class MoveToTarget : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;  // the destination, read in this object's local space
    float delay = 0.0f;                     // seconds before the glide starts
    float duration = 0.0f;                  // seconds the glide lasts; 0 jumps

    static void Describe(engine::Fields<MoveToTarget>& f);

    void Move();

  private:
    engine::Routine Glide();
};
