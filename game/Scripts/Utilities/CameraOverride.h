#pragma once
// A level's trigger volume that changes the draw view's depth when the hero's body enters it (Execute-
// type levels only: the other levels' offsets record is left alone).

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

class CameraOverride : public engine::Behaviour {
  public:
    float zOffset = 0.0f;  // the draw view's new depth; 0 changes nothing

    static void Describe(engine::Fields<CameraOverride>& f);

    void OnTriggerEnter(engine::Collider& other) override;
};
