#pragma once
// A boss that fights back: at every waypoint it reaches it waits for the hero to come within range,
// charges with its bar filling, blinks it as a warning and lunges; a lunge hurts the hero once.

#include "engine/core/LayerMask.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/LungeStrike.h"

namespace engine {
class Collider;
class UiImage;
}  // namespace engine

class DualSwordBoss : public Boss {
  public:
    float movementAnimSpeed = 1.0f;
    float rotationSpeed = 1.0f;
    float attackRange = 4.0f;
    engine::LayerMask detectPlayerLM;
    float chargingDelay = 1.0f;
    float warningDelay = 0.5f;
    float blinkingSpeed = 20.0f;  // radians per second
    float attackMovementSpeed = 6.0f;
    engine::Ref<engine::Collider> attackCollider;  // live only while the strike is
    int attackDamage = 1;
    engine::Ref<engine::UiImage> chargingBar;

    static void Describe(engine::Fields<DualSwordBoss>& f);

    void Start() override;
    void StopMoving() override;
    void OnTriggerStay(engine::Collider& other) override;

    void StartAttack();
    void EndAttack();

  private:
    engine::Routine AttackSequence();
    bool HeroInRange() const;

    LungeStrike _strike;
};
