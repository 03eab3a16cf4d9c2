#pragma once
// Base of the melee enemies that fight back and take several hits. Once alerted it alternates between a
// wandering phase (random points of the walkable area, on the navigation mesh) and an attacking phase
// (chasing the hero it sees, attacking it in range) on random timers. The hero's combo seizes it
// (SetAttacked): each hit takes a hit point, and when the combo lets go it dashes backwards and runs
// faster for a while. Its last hit point hands it to the hero's decision, which kills it. The variants
// bring the attack itself.

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/routine/Routine.h"
#include "engine/data/Template.h"
#include "game/Scripts/Entities/Enemy.h"

namespace engine {
class Animator;
class NavMeshAgent;
class ParticleSystem;
class UiImage;
}  // namespace engine

class HealthBillboardManager;
class WalkableArea;

class AdvancedEnemy : public Enemy {
  public:
    static constexpr float kRangeHysteresis = 0.75f;  // metres the hero may drift out before it counts as gone
    static constexpr float kWaypointReach = 2.0f;     // metres: near enough a wandering point, and the mesh search

    float chaseSpeed = 3.5f;
    float chaseAnimSpeed = 1.0f;
    float rotationSpeed = 1.0f;
    float dashSpeed = 6.0f;
    float boostSpeed = 6.0f;
    float boostDuration = 1.0f;
    float boostAnimSpeed = 1.0f;
    int maxHP = 1;
    bool advancedMode = false;  // attack at once, without range test, when a dash ends
    float attackRange = 2.0f;
    engine::LayerMask detectPlayerLM;
    engine::Ref<engine::ParticleSystem> bloodParticles;
    engine::TemplateRef healthBarPrefab;
    float runStateMinTime = 2.0f, runStateMaxTime = 4.0f;
    float attackStateMinTime = 3.0f, attackStateMaxTime = 6.0f;
    bool IsBusy = false;  // dashing or drawing weapons: no combo can start on it

    static void Describe(engine::Fields<AdvancedEnemy>& f);

    void Start() override;
    void Update() override;
    void Attacked() override;
    // Start (true) or end (false) of the hero's combo on this enemy; it turns to face the hero.
    void SetAttacked(bool attacked);
    // End of the dash (the clip's event).
    void Land();
    // While true the enemy stands still.
    virtual bool LockStateBehavior() { return false; }
    virtual void AttackPlayer(bool ignoreRange) {}
    void KnockbackEnded() {}

    // The range test with its hysteresis: `wasInRange` widens it by kRangeHysteresis.
    static bool InAttackRange(bool inSight, float distance, float range, bool wasInRange);

    int HP() const { return _hp; }
    bool BeingAttacked() const { return _beingAttacked; }
    bool InAttackState() const { return _inAttackState; }
    bool PlayerInSight() const { return _playerInSightRange; }
    bool PlayerInAttackRange() const { return _playerInAttackRange; }
    bool SpeedBoost() const { return _speedBoost; }
    bool IsWandering() const { return _isMoving; }
    // The current wandering target; unset while no mesh point was found near the last draw.
    bool HasWaypoint() const { return _hasWaypoint; }
    engine::Vector3 CurrentWaypoint() const { return _currentWaypoint; }

  protected:
    void Chase();
    void FaceHero(bool flat);
    void SetSpeedParameter(float value);
    // Scene state that locks every variant: a hero gone from play, or a run not in play.
    bool HeroOutOfPlay() const;

    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::NavMeshAgent> _navMesh;
    engine::Ref<WalkableArea> _walkableArea;
    engine::Vector3 _currentWaypoint;
    bool _hasWaypoint = false;
    bool _playerInSightRange = false;
    bool _playerInAttackRange = false;
    bool _beingAttacked = false;
    bool _speedBoost = false;
    bool _inAttackState = false;
    bool _isMoving = false;
    int _hp = 0;
    float _stateTimer = 0.0f;
    float _stateTargetTime = 0.0f;
    int _wanderRun = 0;
    engine::Ref<engine::Transform> _hud;
    engine::Ref<engine::UiImage> _healthBar;
    engine::Ref<HealthBillboardManager> _healthUI;

  private:
    void Sight();
    void StepPhase();
    engine::Routine Dash();
    engine::Routine Boost();
    engine::Routine Wander();
    bool DrawWaypoint();
};
