#pragma once
// A patrol guard with a gun. Once it has seen the hero it chases it for good and fires hitscan shots at
// gunFireRate whenever the hero is within attack range. The hero's alert sphere leaves it asleep: it
// wakes only by its own sight or an outside alert. It stands still while the hero is dead and once the
// power bar has started on it.

#include "game/Scripts/Entities/PatrolGuard.h"

namespace engine {
template <typename T>
class Fields;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class GunEnemy : public PatrolGuard {
  public:
    float gunFireRate = 1.0f;
    engine::Ref<engine::LineRenderer> gunLineFX;
    engine::Ref<engine::ParticleSystem> gunMuzzleFlash;

    static void Describe(engine::Fields<GunEnemy>& f);

    void Start() override;
    void Update() override;
    void Alert() override;

    // The colour finisher's answer to a mismatch: turn to the hero, aim, one shot at once.
    void InstantAttack();

  private:
    void Attack(float dt);
    void Shoot();

    float _shootTimer = 0.0f;
};
