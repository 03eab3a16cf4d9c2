/*
 * Plays a boss fight along a chain of waypoints: Attacked takes a hit point and counts the hit,
 * and the fifth hit at a waypoint starts Retreat, which walks to the next one and ends in
 * StopMoving. _hitCount links these steps, since it also stops Update from turning the boss to the
 * hero until Retreat resets it. Die passes the boss to the hero's finisher, or counts the kill and
 * destroys the object itself when there is no hero.
 */
#include "game/Scripts/Entities/Boss.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Utilities/WaypointGizmos.h"

using engine::Vector3;

namespace {

constexpr float kStandingSqr = 1e-10f;
// A squared speed, so the boss counts as arrived below about 0.71 units per second.
constexpr float kArrivedSqrSpeed = 0.5f;
constexpr float kRetreatSettle = 0.25f;  // the agent needs a moment to pick up speed
constexpr const char* kMarkerPrefix = "Boss Marker";

}  // namespace

void Boss::Describe(engine::Fields<Boss>& f) {
    f.Include<Hittable>();
    f.Field("nextWaypointDelay", &Boss::nextWaypointDelay, 0.0f);
    f.Field("bloodParticles", &Boss::bloodParticles);
    f.Field("ExecutionRotationSpeed", &Boss::ExecutionRotationSpeed, 20.0f);
    f.Field("Type", &Boss::Type, BossType::ASTRONAUT);
    f.Method("KnockbackEnded", &Boss::KnockbackEnded);
}

void Boss::Awake() {
    // The finisher's turn ends only once its rate has carried it round.
    if (ExecutionRotationSpeed > 0.0f) return;
    engine::Log::Error("Boss on '{}': field 'ExecutionRotationSpeed' must be above 0, got {}; using 20",
                       GetGameObject().Name(), ExecutionRotationSpeed);
    ExecutionRotationSpeed = 20.0f;
}

void Boss::Start() {
    Hittable::Start();
    _anim = GetComponentInChildren<engine::Animator>(true);
    _player = engine::FindObjectOfType<Player>();
    _navMesh = GetComponent<engine::NavMeshAgent>();
    if (WaypointGizmos* route = WaypointGizmos::FindBossRoute()) _waypointsParent = &route->GetTransform();
    _handIK = GetComponentInChildren<engine::TwoBoneIK>(true);
    // Without a chain (a content error the level flow reports) the boss fights where it stands.
    maxHP = hp = kHitsPerWaypoint * WaypointCount();
    UpdateHealthBar();
}

// Never below 1, so a boss without waypoints still gets 5 hit points instead of starting with
// none; three waypoints give 15.
int Boss::WaypointCount() const {
    engine::Transform* chain = _waypointsParent.Get();
    return chain && chain->ChildCount() > 0 ? chain->ChildCount() : 1;
}

void Boss::Update() {
    engine::NavMeshAgent* agent = _navMesh.Get();
    bool standing = !agent || agent->Velocity().SqrMagnitude() < kStandingSqr;
    // Turning by hand is left off while the agent moves, so that the two do not fight over the
    // rotation.
    if (_hitCount == 0 && standing) FaceHero();
}

void Boss::FaceHero() {
    Player* hero = LivingHero(_player.Get());
    if (!hero) return;
    Vector3 to = hero->GetTransform().Position() - GetTransform().Position();
    to.y = 0.0f;
    if (to.SqrMagnitude() > kStandingSqr) GetTransform().SetForward(to);
}

void Boss::Attacked() {
    // Points from the hero to the boss, and stays zero when there is no hero or both stand on the
    // same spot.
    Vector3 dir = Vector3::zero;
    if (Player* hero = _player.Get()) {
        Vector3 d = GetTransform().Position() - hero->GetTransform().Position();
        if (d.SqrMagnitude() > kStandingSqr) dir = d.Normalized();
    }
    TakeDamage(dir, 1);
    // The last hit point runs the death alone: no reaction, sound or retreat.
    if (hp <= 0) return;
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
    if (engine::ParticleSystem* blood = bloodParticles.Get()) blood->Play();
    SetHandIK(false);
    _hitCount += 1;
    // With three waypoints, hits 5 and 10 start a retreat and the last five are taken at index 2.
    // The test is for equality, so a sixth hit during the pause before the retreat does not start
    // a second one.
    if (_hitCount == kHitsPerWaypoint && _currentWaypoint < WaypointCount() - 1) StartRoutine(Retreat());
    if (engine::Animator* anim = _anim.Get()) anim->Play(hp % 2 == 1 ? "Hit 2" : "Hit 1", 0, 0.0f);
}

engine::Routine Boss::Retreat() {
    IsMoving = true;
    co_await engine::Seconds(nextWaypointDelay);
    _currentWaypoint += 1;
    engine::Transform* chain = _waypointsParent.Get();
    Vector3 next = chain && _currentWaypoint < chain->ChildCount() ? chain->GetChild(_currentWaypoint)->Position()
                                                                    : GetTransform().Position();
    // Reset only after the pause, so hits landed during it cost hit points but do not count toward
    // the next retreat.
    _hitCount = 0;
    engine::NavMeshAgent* agent = _navMesh.Get();
    if (agent && agent->IsActiveAndEnabled()) {
        agent->SetIsStopped(false);
        agent->SetDestination(next);
    } else {
        GetTransform().SetPosition(next);  // nothing to walk with: it is there at once
    }
    SetMovementAnimation(true);
    SetHandIK(false);
    // Without this wait the agent could still be below the arrival speed, and the test that
    // follows would end the retreat at once.
    co_await engine::Seconds(kRetreatSettle);
    // Arrival is judged by speed, not by distance, so a boss that is blocked on its way also
    // counts as arrived. Losing the agent ends the wait too.
    co_await engine::Until([this] {
        engine::NavMeshAgent* a = _navMesh.Get();
        return !a || !a->IsActiveAndEnabled() || a->Velocity().SqrMagnitude() < kArrivedSqrSpeed;
    });
    StopMoving();
}

// Undoes what Retreat set up: it clears IsMoving, returns to the idle animation and turns the hand
// IK back on, which hits and the walk had switched off.
void Boss::StopMoving() {
    IsMoving = false;
    SetMovementAnimation(false);
    SetHandIK(true);
    if (engine::NavMeshAgent* agent = _navMesh.Get())
        if (agent->IsActiveAndEnabled()) agent->SetIsStopped(true);
}

void Boss::SetMovementAnimation(bool moving) {
    engine::Animator* anim = _anim.Get();
    if (!anim) return;
    if (_animSpeed != 0.0f)
        anim->SetFloat("Speed", moving ? _animSpeed : 0.0f);
    else
        anim->Play(moving ? "Run" : "Idle");
}

void Boss::SetHandIK(bool on) {
    if (engine::TwoBoneIK* ik = _handIK.Get()) ik->SetEnabled(on);
}

// Looks at the last child alone, so a child added after the marker would keep it from being found.
// The name test spares an ordinary last child when there is no marker.
void Boss::HideMarker() {
    engine::Transform& t = GetTransform();
    if (t.ChildCount() == 0) return;
    engine::Transform* last = t.GetChild(t.ChildCount() - 1);
    if (last->GetGameObject().Name().starts_with(kMarkerPrefix)) last->GetGameObject().SetActive(false);
}

void Boss::Die(const Vector3& dir) {
    if (IsDead) return;
    Hittable::Die(dir);
    // The blood stays in the world when the boss is gone.
    if (engine::ParticleSystem* blood = bloodParticles.Get()) blood->GetTransform().SetParent(nullptr);
    // With a hero present the finisher takes over from here, so this method neither reports the
    // kill nor destroys the boss; doing it here as well would count it twice.
    if (Player* hero = _player.Get()) {
        hero->ExecuteBoss(this);
        return;
    }
    // No hero to stage the finisher: the kill still counts.
    if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(true);
    engine::Destroy(&GetGameObject());
}
