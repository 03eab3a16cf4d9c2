#pragma once
// A ragdoll bone's own pull in place of the world's gravity: gravity metres per second squared along y,
// added every physics step while the bone's body is free.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Rigidbody;
}  // namespace engine

namespace Duel {

class CustomGravity : public engine::Behaviour {
  public:
    float gravity = -9.81f;

    static void Describe(engine::Fields<CustomGravity>& f);

    void OnEnable() override;
    void FixedUpdate() override;

  private:
    engine::Ref<engine::Rigidbody> _rb;
};

}  // namespace Duel
