#pragma once
// A fixed flamethrower: it rests for cooldownTime (its last warningTime blinking between two warning
// materials), then fires for fireTime. The hero inside the flame takes damagePerTick at once and every
// damageTickDelay seconds while it stays and the flame burns. The flame volume is the device's own
// trigger collider, off in the template.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class Player;

class Flamethrower : public engine::Behaviour {
  public:
    float fireTime = 2.0f;
    float cooldownTime = 3.0f;
    float warningTime = 1.0f;
    float warningFlashDelay = 0.25f;
    float damageTickDelay = 0.5f;
    int damagePerTick = 1;
    engine::Ref<engine::ParticleSystem> fireParticles;
    std::shared_ptr<engine::Material> warningMat1;
    std::shared_ptr<engine::Material> warningMat2;

    static void Describe(engine::Fields<Flamethrower>& f);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool IsFiring() const;
    engine::MeshRenderer* Body() const;

  private:
    engine::Routine FiringCycle();
    engine::Routine Burn();

    engine::Ref<engine::Collider> _flameArea;
    engine::Ref<engine::MeshRenderer> _mr;
    std::shared_ptr<engine::Material> _originalMat;
    engine::Ref<Player> _player;
};
