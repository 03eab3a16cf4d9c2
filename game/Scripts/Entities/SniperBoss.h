#pragma once
// A boss with a gun: once the hero has come within attackRange it faces the hero and fires at
// gunFireRate whenever it stands unhurried, for the rest of the fight, wherever the hero goes.

#include "engine/data/Template.h"
#include "game/Scripts/Entities/Boss.h"

class SniperBoss : public Boss {
  public:
    float gunFireRate = 0.5f;                            // shots per second
    engine::Ref<engine::ParticleSystem> gunMuzzleFlash;  // bullets appear here
    engine::TemplateRef bulletPrefab;                    // carries a Bullet
    float bulletSpeed = 12.0f;
    float attackRange = 8.0f;  // radius of its sphere trigger

    static void Describe(engine::Fields<SniperBoss>& f);

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

    bool PlayerInRange() const { return _playerInRange; }
    int Shots() const { return _shots; }

  private:
    void Shoot();

    float _shootTimer = 0.0f;
    bool _playerInRange = false;
    int _shots = 0;
};
