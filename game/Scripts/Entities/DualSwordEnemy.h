#pragma once
// An advanced melee enemy with two swords (or a hammer, when its name says so): alerted, it draws them
// from its back; in range it charges with its bar filling, blinks it and lunges, hurting the hero at
// most once per strike. The hero's combo cuts a charge short, and a cut charge does not strike.

#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/Scripts/Entities/LungeStrike.h"

#include <vector>

namespace engine {
class Collider;
}

class DualSwordEnemy : public AdvancedEnemy {
  public:
    std::vector<engine::Ref<engine::GameObject>> backSwords;  // shown until drawn
    std::vector<engine::Ref<engine::GameObject>> handSwords;  // shown once drawn
    float chargingDelay = 1.0f;
    float warningDelay = 0.4f;
    float blinkingSpeed = 25.0f;  // radians per second
    float attackMovementSpeed = 5.0f;
    float delayAfterAttack = 0.5f;
    engine::Ref<engine::Collider> attackCollider;  // live only while the strike is
    int attackDamage = 1;
    engine::Ref<engine::UiImage> chargingBar;

    static void Describe(engine::Fields<DualSwordEnemy>& f);

    void Awake() override;
    void Alert() override;
    bool LockStateBehavior() override;
    void AttackPlayer(bool ignoreRange) override;
    void OnTriggerStay(engine::Collider& other) override;

    void StartAttack();
    void EndAttack();
    void WeaponSwitch();

    bool IsChargingAttack() const { return _isChargingAttack; }
    bool WeaponsDrawn() const { return _initialAnimPlayed; }

  private:
    engine::Routine AttackSequence(bool ignoreRange);

    LungeStrike _strike;
    bool _isChargingAttack = false;
    bool _strikeArmed = false;  // the sequence waits for this strike
    bool _initialAnimPlayed = false;
};
