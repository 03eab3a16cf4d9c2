#pragma once
// The flame hitbox a flamethrower enemy carries: a trigger collider whose enabled flag is the flames'
// on/off state, and the flame effect. The hero inside takes damagePerTick at once and every tickDelay
// seconds while it stays and the flames burn.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Collider;
class ParticleSystem;
}  // namespace engine

class Player;

class FlamethrowerManager : public engine::Behaviour {
  public:
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::Collider> col;  // off in the template

    static void Describe(engine::Fields<FlamethrowerManager>& f);

    void Init(float tickDelay, int damagePerTick);
    void ToggleFlames(bool enabled);
    bool FlamesOn() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    engine::Routine Burn();

    engine::Ref<Player> _player;
    float _tickDelay = 0.5f;
    int _damagePerTick = 1;
};
