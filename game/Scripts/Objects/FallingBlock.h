#pragma once
// A floor block that gives way: once the hero stands on it, it blinks for flashDuration and then drops
// for good (the level's reload removes it).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class Material;
class MeshRenderer;
}  // namespace engine

class FallingBlock : public engine::Behaviour {
  public:
    float flashDuration = 0.6f;
    float flashSpeed = 30.0f;  // radians per second of the blink
    float fallSpeed = 6.0f;
    std::shared_ptr<engine::Material> flashMat;

    static void Describe(engine::Fields<FallingBlock>& f);

    void Awake() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    bool IsFalling() const { return _falling; }

  private:
    engine::Routine Fall();

    engine::Ref<engine::MeshRenderer> _mr;
    std::shared_ptr<engine::Material> _originalMat;
    bool _falling = false;
};
