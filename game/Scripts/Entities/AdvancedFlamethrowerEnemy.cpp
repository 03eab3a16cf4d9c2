/*
 * Adds a timed flame sweep to the advanced enemy: the base Update calls AttackPlayer, which starts
 * Sweep, and _isAttacking then locks that same Update through LockStateBehavior until the sweep is
 * over. Awake must find the cone and the flames first, and both may be absent. A combo sets
 * _beingAttacked, which ends the sweep loop and keeps the enemy locked.
 */
#include "game/Scripts/Entities/AdvancedFlamethrowerEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Scripts/Entities/FlamethrowerManager.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Entities/VisionCone.h"

#include <cmath>

using engine::Vector3;

void AdvancedFlamethrowerEnemy::Describe(engine::Fields<AdvancedFlamethrowerEnemy>& f) {
    f.Include<AdvancedEnemy>();
    f.Field("sightAngle", &AdvancedFlamethrowerEnemy::sightAngle, 45.0f);
    f.Field("damageTickDelay", &AdvancedFlamethrowerEnemy::damageTickDelay, 0.4f);
    f.Field("damagePerTick", &AdvancedFlamethrowerEnemy::damagePerTick, 1);
    f.Field("attackDuration", &AdvancedFlamethrowerEnemy::attackDuration, 2.0f);
    f.Field("attackRotationSpeed", &AdvancedFlamethrowerEnemy::attackRotationSpeed, 3.0f);
    f.Field("attackRotationAmount", &AdvancedFlamethrowerEnemy::attackRotationAmount, 30.0f);
}

void AdvancedFlamethrowerEnemy::Awake() {
    _visionCone = GetComponentInChildren<VisionCone>(true);
    // The cone gets the same attackRange that the base range test uses, so what it is given
    // matches where an attack starts.
    if (VisionCone* cone = _visionCone.Get()) cone->Init(attackRange, sightAngle);
    _flamethrower = GetComponentInChildren<FlamethrowerManager>(true);
    if (FlamethrowerManager* flames = _flamethrower.Get()) {
        flames->Init(damageTickDelay, damagePerTick);
        flames->ToggleFlames(false);
    }
    Weapon = EnemyWeapon::FLAMETHROWER;
}

void AdvancedFlamethrowerEnemy::Alert() {
    AdvancedEnemy::Alert();
    if (VisionCone* cone = _visionCone.Get()) cone->SetChaseMaterial(true);
}

bool AdvancedFlamethrowerEnemy::LockStateBehavior() { return HeroOutOfPlay() || _isAttacking || _beingAttacked; }

void AdvancedFlamethrowerEnemy::AttackPlayer(bool) {
    // The base calls this every frame in range and again after a dash in advancedMode; without the
    // _isAttacking test, sweeps would pile up.
    if (_isAttacking || !LivingHero(_player.Get())) return;
    StartRoutine(Sweep());
}

engine::Routine AdvancedFlamethrowerEnemy::Sweep() {
    FaceHero(true);
    // Taken after FaceHero, so the sweep is centred on where the hero stood at its start; it does
    // not follow the hero afterwards.
    Vector3 rest = GetTransform().LocalEulerAngles();
    if (engine::Animator* anim = _anim.Get()) anim->Play("Aim", 0, 0.0f);
    _isAttacking = true;
    if (engine::NavMeshAgent* agent = _navMesh.Get(); agent && agent->IsActiveAndEnabled()) agent->SetIsStopped(true);
    if (FlamethrowerManager* flames = _flamethrower.Get()) flames->ToggleFlames(true);
    if (VisionCone* cone = _visionCone.Get()) cone->ToggleRotationLock(true);
    float t = 0.0f;
    while (t < attackDuration && !_beingAttacked) {
        t += engine::Time::deltaTime;
        // The offset is added to the resting angles, not to the current ones, so no error builds
        // up. With 30 degrees and 3 radians per second the turn peaks at about 0.52 s, is back at
        // the centre at about 1.05 s, and ends after 2 s about 8 degrees to the other side.
        GetTransform().SetLocalEulerAngles(rest + Vector3{0, attackRotationAmount * std::sin(t * attackRotationSpeed), 0});
        co_await engine::NextFrame();
    }
    if (VisionCone* cone = _visionCone.Get()) cone->ToggleRotationLock(false);
    co_await engine::NextFrame();
    if (engine::Animator* anim = _anim.Get()) anim->Play("Movement", 0, 0.0f);
    // Cleared only after the extra frame, so Update stays locked until then. The agent is still
    // stopped here; Chase or Wander sets it going again.
    _isAttacking = false;
    if (FlamethrowerManager* flames = _flamethrower.Get()) flames->ToggleFlames(false);
}
