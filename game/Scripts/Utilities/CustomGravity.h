#pragma once
// A body with its own vertical acceleration in place of the world's gravity (0 floats it).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Rigidbody;
}  // namespace engine

class CustomGravity : public engine::Behaviour {
  public:
    float gravity = -9.81f;  // metres per second squared, up positive

    static void Describe(engine::Fields<CustomGravity>& f);

    void Awake() override;
    void FixedUpdate() override;

  private:
    engine::Ref<engine::Rigidbody> _rb;
};
