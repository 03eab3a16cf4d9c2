/*
 * Runs one attack sequence for each stop the boss makes. The sequence waits for the hero, charges,
 * plays the attack clip and then polls IsAttacking, which StartAttack and EndAttack switch
 * together with the blade collider. While the flag is set the sequence moves the boss forward, and
 * trigger contacts are passed to the shared _strike, which is rearmed once the lunge is over.
 */
#include "game/Scripts/Entities/DualSwordBoss.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/LivingHero.h"

using engine::Vector3;

void DualSwordBoss::Describe(engine::Fields<DualSwordBoss>& f) {
    f.Include<Boss>();
    f.Field("movementAnimSpeed", &DualSwordBoss::movementAnimSpeed, 1.0f);
    f.Field("rotationSpeed", &DualSwordBoss::rotationSpeed, 1.0f);
    f.Field("attackRange", &DualSwordBoss::attackRange, 4.0f);
    f.Field("detectPlayerLM", &DualSwordBoss::detectPlayerLM);
    f.Field("chargingDelay", &DualSwordBoss::chargingDelay, 1.0f);
    f.Field("warningDelay", &DualSwordBoss::warningDelay, 0.5f);
    f.Field("blinkingSpeed", &DualSwordBoss::blinkingSpeed, 20.0f);
    f.Field("attackMovementSpeed", &DualSwordBoss::attackMovementSpeed, 6.0f);
    f.Field("attackCollider", &DualSwordBoss::attackCollider);
    f.Field("attackDamage", &DualSwordBoss::attackDamage, 1);
    f.Field("chargingBar", &DualSwordBoss::chargingBar);
    f.Method("StartAttack", &DualSwordBoss::StartAttack);
    f.Method("EndAttack", &DualSwordBoss::EndAttack);
}

void DualSwordBoss::Start() {
    Boss::Start();
    _strike.Prepare(attackCollider.Get(), chargingBar.Get());
    _animSpeed = movementAnimSpeed;
}

void DualSwordBoss::StopMoving() {
    Boss::StopMoving();
    StartRoutine(AttackSequence());
}

// The ray starts one unit above the boss but runs parallel to the line between the two positions.
// With the boss at the origin and the hero at (0,0,3), it goes from (0,1,0) along (0,0,1) and a
// range of 4 reaches him. Hitting something in the mask that has no Player counts as out of range.
bool DualSwordBoss::HeroInRange() const {
    Player* hero = _player.Get();
    engine::Physics* physics = engine::Physics::TryGet();
    if (!hero || !physics) return false;
    Vector3 from = GetTransform().Position() + Vector3::up;
    Vector3 dir = hero->GetTransform().Position() - GetTransform().Position();
    // Two positions this close give no usable direction to cast along, so they count as in range.
    if (dir.SqrMagnitude() < 1e-10f) return true;
    engine::RaycastHit hit;
    if (!physics->Raycast(from, dir.Normalized(), hit, attackRange, detectPlayerLM,
                          engine::QueryTriggerInteraction::Ignore))
        return false;
    return hit.collider && hit.collider->GetGameObject().GetComponent<Player>();
}

engine::Routine DualSwordBoss::AttackSequence() {
    // Nothing new begins against a dead hero, however long the boss has waited.
    while (!HeroInRange()) {
        if (!LivingHero(_player.Get())) co_return;
        co_await engine::NextFrame();
    }
    // Asked again because the loop also ends when a dead hero is within range.
    if (!LivingHero(_player.Get())) co_return;
    co_await engine::NextFrame();

    float t = 0.0f;
    // One clock covers charge and warning: with the defaults of 1.0 and 0.5 this lasts about 1.5
    // seconds. The hero is fetched anew each frame, as he may disappear meanwhile.
    while (t < chargingDelay + warningDelay) {
        t += engine::Time::deltaTime;
        Player* hero = _player.Get();
        _strike.Charge(GetTransform(), hero ? &hero->GetTransform() : nullptr, t, chargingDelay, blinkingSpeed,
                       rotationSpeed, chargingBar.Get());
        co_await engine::NextFrame();
    }

    if (engine::Animator* anim = _anim.Get()) anim->Play("Attack", 0, 0.0f);
    _strike.ResetBar(chargingBar.Get());
    co_await engine::NextFrame();
    // A hit reaction that replaced the wind-up drops the strike.
    co_await engine::Until([this] { return IsAttacking || !LungeStrike::InAttackClip(_anim.Get()); });
    if (!IsAttacking) co_return;
    // The lunge moves the transform directly, so the agent is off until it ends and does not steer
    // against it.
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetEnabled(false);
    while (IsAttacking) {
        // If the clip is cut before its end event, nothing else would clear IsAttacking: the loop
        // would go on and the blade would stay live.
        if (!LungeStrike::InAttackClip(_anim.Get())) {
            EndAttack();
            break;
        }
        LungeStrike::Lunge(GetTransform(), attackMovementSpeed);
        co_await engine::NextFrame();
    }
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetEnabled(true);
    _strike.Rearm();
}

void DualSwordBoss::StartAttack() {
    IsAttacking = true;
    LungeStrike::SetBlade(attackCollider.Get(), true);
}

void DualSwordBoss::EndAttack() {
    IsAttacking = false;
    LungeStrike::SetBlade(attackCollider.Get(), false);
}

void DualSwordBoss::OnTriggerStay(engine::Collider& other) {
    _strike.Touch(other, GetTransform(), IsAttacking, attackDamage);
}
