/*
 * Runs an enemy in two alternating phases: Update looks for the hero, advances the phase clock,
 * then chases, attacks or starts a wandering routine. Wander, Dash and Boost are coroutines that
 * share flags with Update: _isMoving marks a wander under way, IsBusy suspends Update during a
 * dash, and _speedBoost picks the animation speed. A combo enters through SetAttacked(true), takes
 * hit points through Attacked and leaves through SetAttacked(false), which leads on to Dash, Land
 * and Boost. Start has to run before any of this, since it finds the components and fills the hit
 * points.
 */
#include "game/Scripts/Entities/AdvancedEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Objects/WalkableArea.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/foundation/States/StateManager.h"

using engine::Vector3;

namespace {

constexpr float kSightLift = 1.0f;
constexpr float kSightLength = 999.0f;
constexpr int kWalkableAreaMask = 1;

}  // namespace

// Each default passed here repeats the member's initializer in the header, so the two have to be
// changed together. Land is registered by name because the dash clip's event calls it.
void AdvancedEnemy::Describe(engine::Fields<AdvancedEnemy>& f) {
    f.Include<Enemy>();
    f.Field("chaseSpeed", &AdvancedEnemy::chaseSpeed, 3.5f);
    f.Field("chaseAnimSpeed", &AdvancedEnemy::chaseAnimSpeed, 1.0f);
    f.Field("rotationSpeed", &AdvancedEnemy::rotationSpeed, 1.0f);
    f.Field("dashSpeed", &AdvancedEnemy::dashSpeed, 6.0f);
    f.Field("boostSpeed", &AdvancedEnemy::boostSpeed, 6.0f);
    f.Field("boostDuration", &AdvancedEnemy::boostDuration, 1.0f);
    f.Field("boostAnimSpeed", &AdvancedEnemy::boostAnimSpeed, 1.0f);
    f.Field("maxHP", &AdvancedEnemy::maxHP, 1);
    f.Field("advancedMode", &AdvancedEnemy::advancedMode, false);
    f.Field("attackRange", &AdvancedEnemy::attackRange, 2.0f);
    f.Field("detectPlayerLM", &AdvancedEnemy::detectPlayerLM);
    f.Field("bloodParticles", &AdvancedEnemy::bloodParticles);
    f.Field("healthBarPrefab", &AdvancedEnemy::healthBarPrefab);
    f.Field("runStateMinTime", &AdvancedEnemy::runStateMinTime, 2.0f);
    f.Field("runStateMaxTime", &AdvancedEnemy::runStateMaxTime, 4.0f);
    f.Field("attackStateMinTime", &AdvancedEnemy::attackStateMinTime, 3.0f);
    f.Field("attackStateMaxTime", &AdvancedEnemy::attackStateMaxTime, 6.0f);
    f.Field("IsBusy", &AdvancedEnemy::IsBusy, false);
    f.Method("Land", &AdvancedEnemy::Land);
    f.Method("KnockbackEnded", &AdvancedEnemy::KnockbackEnded);
}

void AdvancedEnemy::Start() {
    Enemy::Start();
    _anim = GetComponentInChildren<engine::Animator>(true);
    _navMesh = GetComponent<engine::NavMeshAgent>();
    _walkableArea = engine::FindObjectOfType<WalkableArea>();
    _hp = maxHP;
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->speed = chaseSpeed;
    // _inAttackState starts out false, so the first phase is a wander and its length comes from
    // the run times.
    _stateTargetTime = engine::Random::Range(runStateMinTime, runStateMaxTime);
    // Only the health bar is set up below; an enemy without a prefab leaves here, so any other
    // setup belongs above this line.
    if (!healthBarPrefab) return;
    engine::GameObject* bar = engine::Instantiate(healthBarPrefab, &GetTransform());
    if (!bar) return;
    _hud = &bar->GetTransform();
    _healthUI = bar->GetComponent<HealthBillboardManager>();
    if (engine::Transform* fill = HealthBillboardManager::FindByName(bar->GetTransform(), "Bar"))
        _healthBar = fill->GetGameObject().GetComponent<engine::UiImage>();
}

// Two thresholds keep the result from flickering at the edge. With a range of 2 the hero counts as
// reached at 2.0 or nearer and stays so up to 2.75; at 2.5 the answer depends on wasInRange.
// Losing sight gives false at any distance, and the hero must then come within the plain range
// again.
bool AdvancedEnemy::InAttackRange(bool inSight, float distance, float range, bool wasInRange) {
    return inSight && distance <= (wasInRange ? range + kRangeHysteresis : range);
}

bool AdvancedEnemy::HeroOutOfPlay() const {
    Player* hero = _player.Get();
    return !hero || !hero->GetGameObject().ActiveInHierarchy() ||
           Vantora::StateManager::currentState != Vantora::State::Game;
}

void AdvancedEnemy::Update() {
    // An enemy that is not alerted, is busy or has no living hero skips everything, so its phase
    // clock stands still as well.
    if (!_alerted || IsBusy || !LivingHero(_player.Get())) return;
    Sight();
    StepPhase();
    // The lock is tested after sight and clock, so a locked enemy keeps both current and its phase
    // can change while it stands.
    if (LockStateBehavior()) {
        SetSpeedParameter(0.0f);
        if (engine::NavMeshAgent* agent = _navMesh.Get(); agent && agent->IsActiveAndEnabled())
            agent->SetIsStopped(true);
        return;
    }
    // If the hero is out of sight in this phase, neither branch runs and the agent keeps the
    // destination it had. In range, AttackPlayer is called every frame, so an override must cope
    // with calls made while its attack is running.
    if (_inAttackState) {
        if (_playerInSightRange && !_playerInAttackRange)
            Chase();
        else if (_playerInSightRange)
            AttackPlayer(false);
    } else if (!_isMoving) {
        StartRoutine(Wander());
    }
}

// The ray starts kSightLift above the enemy and runs parallel to the line between the two
// positions. The hero is seen only if the collider it hits sits on the object that carries Player;
// any other hit in detectPlayerLM means no sight.
void AdvancedEnemy::Sight() {
    Player* hero = _player.Get();
    engine::Physics* physics = engine::Physics::TryGet();
    bool wasInRange = _playerInAttackRange;
    _playerInSightRange = false;
    float distance = 0.0f;
    if (hero && physics) {
        Vector3 from = GetTransform().Position() + Vector3::up * kSightLift;
        Vector3 dir = hero->GetTransform().Position() - GetTransform().Position();
        engine::RaycastHit hit;
        // Coinciding positions give no direction to normalize, so the hero then counts as unseen.
        if (dir.SqrMagnitude() > 1e-10f &&
            physics->Raycast(from, dir.Normalized(), hit, kSightLength, detectPlayerLM,
                             engine::QueryTriggerInteraction::Ignore)) {
            _playerInSightRange = hit.collider && hit.collider->GetGameObject().GetComponent<Player>();
            // Measured to the surface of the hero's collider, not to the hero's position, and
            // attackRange is compared with that.
            distance = hit.distance;
        }
    }
    _playerInAttackRange = InAttackRange(_playerInSightRange, distance, attackRange, wasInRange);
}

void AdvancedEnemy::StepPhase() {
    _stateTimer += engine::Time::deltaTime;
    if (_stateTimer < _stateTargetTime) return;
    // Time beyond the target is dropped, not carried into the next phase.
    _stateTimer = 0.0f;
    _inAttackState = !_inAttackState;
    _stateTargetTime = _inAttackState ? engine::Random::Range(attackStateMinTime, attackStateMaxTime)
                                      : engine::Random::Range(runStateMinTime, runStateMaxTime);
    // Ends a Wander that is still waiting, and lets Update start a fresh one when the wandering
    // phase comes round.
    _isMoving = false;
}

void AdvancedEnemy::Chase() {
    engine::NavMeshAgent* agent = _navMesh.Get();
    if (!agent || !agent->IsActiveAndEnabled()) return;
    if (PairedObject) {
        SetSpeedParameter(0.0f);
        return;
    }
    SetSpeedParameter(_speedBoost ? boostAnimSpeed : chaseAnimSpeed);
    // The lock in Update or a wander without a waypoint may have left the agent stopped, and a new
    // destination alone would not set it walking.
    agent->SetIsStopped(false);
    if (Player* hero = _player.Get()) agent->SetDestination(hero->GetTransform().Position());
}

void AdvancedEnemy::SetSpeedParameter(float value) {
    if (engine::Animator* anim = _anim.Get()) anim->SetFloat("Speed", value);
}

// With flat the height difference is dropped, so the enemy turns without tilting. When both
// positions coincide there is no direction to look in and the rotation is kept.
void AdvancedEnemy::FaceHero(bool flat) {
    Player* hero = _player.Get();
    if (!hero) return;
    Vector3 to = hero->GetTransform().Position() - GetTransform().Position();
    if (flat) to.y = 0.0f;
    if (to.SqrMagnitude() > 1e-10f) GetTransform().SetRotation(engine::Quaternion::LookRotation(to));
}

// With maxHP 3 the first hit leaves 2 points, a bar at two thirds and "Hit 2"; the second leaves
// 1, a third and "Hit 1"; the third skips the reactions and goes to the hero's Execute. With maxHP
// 1 the first hit already does.
void AdvancedEnemy::Attacked() {
    _hp -= 1;
    if (_hp > 0) {
        if (HealthBillboardManager* ui = _healthUI.Get()) ui->SetVisible();
        if (engine::UiImage* bar = _healthBar.Get())
            bar->SetFillAmount(static_cast<float>(_hp) / static_cast<float>(std::max(1, maxHP)));
        if (engine::ParticleSystem* blood = bloodParticles.Get()) blood->Play();
        if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
        if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
        if (engine::Animator* anim = _anim.Get()) anim->Play(_hp % 2 == 1 ? "Hit 1" : "Hit 2", 0, 0.0f);
        return;
    }
    // The blood stays behind when the finisher takes the body.
    if (engine::ParticleSystem* blood = bloodParticles.Get()) blood->GetTransform().SetParent(nullptr);
    if (Player* hero = _player.Get()) {
        hero->Execute(this);
        // AttackCollider passes over every enemy while the hero is busy, so the flag has to be
        // cleared once the combo has ended in a kill.
        hero->IsBusy = false;
    }
}

void AdvancedEnemy::SetAttacked(bool attacked) {
    _beingAttacked = attacked;
    // Dash moves backwards along this facing, so turning to the hero now is what makes the dash
    // lead away from it.
    FaceHero(false);
    if (engine::NavMeshAgent* agent = _navMesh.Get(); agent && agent->IsActiveAndEnabled())
        agent->SetIsStopped(attacked);
    // Only a survivor released from the combo goes on: it restarts in a full wandering phase,
    // whatever phase it was seized in, and dashes first.
    if (attacked || _isDead || _hp <= 0) return;
    _stateTimer = 0.0f;
    _inAttackState = false;
    _isMoving = false;
    _stateTargetTime = engine::Random::Range(runStateMinTime, runStateMaxTime);
    StartRoutine(Dash());
}

engine::Routine AdvancedEnemy::Dash() {
    IsBusy = true;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Dash", 0, 0.0f);
    // Gives the animator a frame to enter the clip; otherwise the state test in the loop could
    // still read the former state and land at once.
    co_await engine::NextFrame();
    while (IsBusy) {
        // Backwards along the facing the combo left it with; the agent follows the moved transform.
        GetTransform().SetPosition(GetTransform().Position() -
                                   GetTransform().Forward() * dashSpeed * engine::Time::deltaTime);
        // A clip that blended away before its landing event still lands: a busy enemy is out of reach.
        engine::Animator* anim = _anim.Get();
        if (!anim || anim->GetCurrentStateInfo(0).name != "Dash") {
            Land();
            break;
        }
        co_await engine::NextFrame();
    }
}

// Reached from the clip's event and from Dash itself, whichever comes first. The IsBusy test makes
// the second call do nothing, so one dash gives one boost and at most one attack.
void AdvancedEnemy::Land() {
    if (!IsBusy) return;
    IsBusy = false;
    StartRoutine(Boost());
    if (advancedMode) AttackPlayer(true);
}

engine::Routine AdvancedEnemy::Boost() {
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->speed = boostSpeed;
    _speedBoost = true;
    co_await engine::Seconds(boostDuration);
    // The agent is fetched again because a pointer held across the wait could be stale.
    if (engine::NavMeshAgent* agent = _navMesh.Get()) agent->speed = chaseSpeed;
    _speedBoost = false;
}

bool AdvancedEnemy::DrawWaypoint() {
    WalkableArea* area = _walkableArea.Get();
    if (!area) return false;
    // The point is drawn at the enemy's own height because the mesh search below reaches only
    // kWaypointReach, 2 metres, around it.
    Vector3 random = area->GetRandomPoint(GetTransform().Position().y);
    engine::NavMeshHit hit;
    // No mesh near the draw: no point at all (never an off-mesh target); the next step draws again.
    _hasWaypoint = engine::NavMesh::SamplePosition(random, hit, kWaypointReach, kWalkableAreaMask);
    if (_hasWaypoint) _currentWaypoint = hit.position;
    return _hasWaypoint;
}

engine::Routine AdvancedEnemy::Wander() {
    // One wandering sequence at a time: a newer one retires this one.
    const int run = ++_wanderRun;
    _isMoving = true;
    engine::NavMeshAgent* agent = _navMesh.Get();
    if (agent) {
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
    }
    SetSpeedParameter(_speedBoost ? boostAnimSpeed : chaseAnimSpeed);
    while (!_inAttackState) {
        if (!DrawWaypoint()) {
            // Stands still until a draw lands on the mesh.
            if (engine::NavMeshAgent* a = _navMesh.Get(); a && a->IsActiveAndEnabled()) a->SetIsStopped(true);
            SetSpeedParameter(0.0f);
            co_await engine::NextFrame();
            // Both conditions can change during a wait, so they are tested after each one. The
            // routine leaves without touching _isMoving, which by then may belong to a newer run.
            if (run != _wanderRun || !_isMoving) co_return;
            continue;
        }
        if (engine::NavMeshAgent* a = _navMesh.Get(); a && a->IsActiveAndEnabled()) {
            a->SetIsStopped(false);
            a->SetDestination(_currentWaypoint);
        }
        SetSpeedParameter(_speedBoost ? boostAnimSpeed : chaseAnimSpeed);
        // Coming within 2 metres counts as arrival, so the next point is drawn without a halt. The
        // other conditions wake the routine early when the phase changes, a combo ends or a newer
        // run takes over.
        co_await engine::Until([this, run] {
            return run != _wanderRun || _inAttackState || !_isMoving ||
                   (GetTransform().Position() - _currentWaypoint).Magnitude() <= kWaypointReach;
        });
        if (run != _wanderRun || !_isMoving) co_return;
    }
    _isMoving = false;
}
