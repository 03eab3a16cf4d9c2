#include "game/Scripts/Entities/DualSwordBoss.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/LivingHero.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

constexpr float kTurnBoost = 20.0f;

}  // namespace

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
    if (engine::UiImage* bar = chargingBar.Get()) _barColor = bar->color;
    _animSpeed = movementAnimSpeed;
    if (engine::Collider* strike = attackCollider.Get()) strike->SetEnabled(false);
}

void DualSwordBoss::StopMoving() {
    Boss::StopMoving();
    StartRoutine(AttackSequence());
}

bool DualSwordBoss::HeroInRange() const {
    Player* hero = _player.Get();
    engine::Physics* physics = engine::Physics::TryGet();
    if (!hero || !physics) return false;
    Vector3 from = GetTransform().Position() + Vector3::up;
    Vector3 dir = hero->GetTransform().Position() - GetTransform().Position();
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
    if (!LivingHero(_player.Get())) co_return;
    co_await engine::NextFrame();

    float t = 0.0f;
    while (t < chargingDelay + warningDelay) {
        t += engine::Time::deltaTime;
        engine::UiImage* bar = chargingBar.Get();
        if (t < chargingDelay) {
            if (Player* hero = _player.Get()) {
                Vector3 to = hero->GetTransform().Position() - GetTransform().Position();
                Vector3 forward =
                    Vector3::Slerp(GetTransform().Forward(), to, engine::Time::deltaTime * rotationSpeed * kTurnBoost);
                forward.y = 0.0f;
                if (forward.SqrMagnitude() > 1e-10f) GetTransform().SetForward(forward);
            }
            if (bar && chargingDelay > 0.0f) bar->SetFillAmount(t / chargingDelay);
        } else if (bar) {
            float blend = std::clamp(0.5f * std::sin(t * blinkingSpeed) + 0.5f, 0.0f, 1.0f);
            bar->color = engine::Color::Lerp(_barColor, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, blend);
        }
        co_await engine::NextFrame();
    }

    if (engine::Animator* anim = _anim.Get()) anim->Play("Attack", 0, 0.0f);
    if (engine::UiImage* bar = chargingBar.Get()) {
        bar->color = _barColor;
        bar->SetFillAmount(0.0f);
    }
    co_await engine::NextFrame();
    // A hit reaction that replaced the wind-up drops the strike.
    co_await engine::Until([this] { return IsAttacking || !InAttackClip(); });
    if (!IsAttacking) co_return;
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetEnabled(false);
    while (IsAttacking) {
        if (!InAttackClip()) {
            EndAttack();
            break;
        }
        GetTransform().SetPosition(GetTransform().Position() +
                                   GetTransform().Forward() * attackMovementSpeed * engine::Time::deltaTime);
        co_await engine::NextFrame();
    }
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->SetEnabled(true);
    _playerAttacked = false;
}

bool DualSwordBoss::InAttackClip() const {
    engine::Animator* anim = _anim.Get();
    return anim && anim->GetCurrentStateInfo(0).name == "Attack";
}

void DualSwordBoss::StartAttack() {
    IsAttacking = true;
    if (engine::Collider* strike = attackCollider.Get()) strike->SetEnabled(true);
}

void DualSwordBoss::EndAttack() {
    IsAttacking = false;
    if (engine::Collider* strike = attackCollider.Get()) strike->SetEnabled(false);
}

void DualSwordBoss::OnTriggerStay(engine::Collider& other) {
    if (!IsAttacking || _playerAttacked) return;
    Player* hero = other.GetGameObject().GetComponent<Player>();
    if (!hero) return;
    _playerAttacked = true;
    hero->TakeDamage(GetTransform().Forward(), attackDamage);
}
