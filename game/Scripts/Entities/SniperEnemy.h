#pragma once
// A sniper: always faces the hero, and while the run is in play fires a bullet at gunFireRate, whether
// or not anything stands between them. It stops when the hero is dead.

#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/Enemy.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class SniperEnemy : public Enemy {
  public:
    float gunFireRate = 0.5f;
    engine::Ref<engine::ParticleSystem> gunMuzzleFlash;  // bullets appear here
    engine::TemplateRef bulletPrefab;  // carries a Bullet
    float bulletSpeed = 12.0f;

    static void Describe(engine::Fields<SniperEnemy>& f);

    void Start() override;
    void Update() override;

    int Shots() const { return _shots; }

  private:
    engine::Ref<engine::Animator> _anim;
    float _shootTimer = 0.0f;
    int _shots = 0;
};
