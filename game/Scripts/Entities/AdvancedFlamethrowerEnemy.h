#pragma once
// An advanced melee enemy with a flamethrower: in range it stops, aims and sweeps its flames from side
// to side for attackDuration, its cone held still; the hero's combo cuts the sweep short. Flames are off
// again after every sweep.

#include "game/Scripts/Entities/AdvancedEnemy.h"

class FlamethrowerManager;
class VisionCone;

class AdvancedFlamethrowerEnemy : public AdvancedEnemy {
  public:
    float sightAngle = 45.0f;  // degrees, for its vision cone
    float damageTickDelay = 0.4f;
    int damagePerTick = 1;
    float attackDuration = 2.0f;
    float attackRotationSpeed = 3.0f;   // radians per second
    float attackRotationAmount = 30.0f;  // degrees either side

    static void Describe(engine::Fields<AdvancedFlamethrowerEnemy>& f);

    void Awake() override;
    void Alert() override;
    bool LockStateBehavior() override;
    void AttackPlayer(bool ignoreRange) override;

    bool IsSweeping() const { return _isAttacking; }

  private:
    engine::Routine Sweep();

    engine::Ref<FlamethrowerManager> _flamethrower;
    engine::Ref<VisionCone> _visionCone;
    bool _isAttacking = false;
};
