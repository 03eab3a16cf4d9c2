#pragma once
// A patrol guard with a flamethrower. The hero's alert sphere wakes it, or its own sight (without an
// icon); once awake it chases with its flames off, and in range (the hero seen within its sight angle)
// it sweeps the flames from side to side for attackDuration, its cone held where it faced, sweeping
// again at once while the hero stays in range.

#include "game/Scripts/Entities/PatrolGuard.h"

class FlamethrowerManager;

class FlamethrowerEnemy : public PatrolGuard {
  public:
    float damageTickDelay = 0.4f;
    int damagePerTick = 1;
    float attackDuration = 2.0f;
    float attackRotationSpeed = 4.0f;  // radians per second of the sweep
    float attackRotationAmount = 30.0f;  // degrees either side

    static void Describe(engine::Fields<FlamethrowerEnemy>& f);

    void Start() override;
    void Update() override;

    bool IsSweeping() const { return _isAttacking; }
    FlamethrowerManager* Flames() const;

  private:
    engine::Routine Sweep();

    bool _isAttacking = false;
    engine::Ref<FlamethrowerManager> _flamethrower;
};
