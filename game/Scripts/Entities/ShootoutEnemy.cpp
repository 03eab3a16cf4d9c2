/*
 * Drives a shoot-out enemy through one flag, _active, shared by the frame update and the route
 * coroutine. Route clears it to run and Activate sets it to stand and fire; Update does nothing
 * while it is clear. While it is set, Update turns the enemy to the gunner and counts _weaponTimer
 * up to the delay worked out in Awake, then Shoot resets it. Damage goes through Hittable first,
 * and Die ends with the ragdoll, the kill report and the object's destruction.
 */
#include "game/Scripts/Entities/ShootoutEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SFXManager.h"

namespace {

// A squared length, so points closer than 0.0001 count as the same and give no direction to face.
constexpr float kSamePointSqr = 1e-8f;

engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void ShootoutEnemy::Describe(engine::Fields<ShootoutEnemy>& f) {
    f.Include<Hittable>();
    f.Field("movementSpeed", &ShootoutEnemy::movementSpeed, 3.0f);
    f.Field("minWaypointDelay", &ShootoutEnemy::minWaypointDelay, 1.0f);
    f.Field("maxWaypointDelay", &ShootoutEnemy::maxWaypointDelay, 2.0f);
    f.Field("muzzleFlash", &ShootoutEnemy::muzzleFlash);
    f.Field("weaponFireRate", &ShootoutEnemy::weaponFireRate, 1.0f);
    f.Field("flashDuration", &ShootoutEnemy::flashDuration, 0.025f);
    f.Field("whiteMat", &ShootoutEnemy::whiteMat);
    f.Field("ragdollPrefab", &ShootoutEnemy::ragdollPrefab);
}

void ShootoutEnemy::Awake() {
    _renderer = GetComponentInChildren<engine::SkinnedMeshRenderer>();
    if (engine::SkinnedMeshRenderer* r = _renderer.Get()) _originalMat = r->SharedMaterial();
    _anim = GetComponentInChildren<engine::Animator>();
    // Replaced before the division below, which would give an infinite or negative delay.
    if (weaponFireRate <= 0.0f) {
        engine::Log::Error("ShootoutEnemy on '{}': field 'weaponFireRate' must be above 0, got {}; using 1",
                           GetGameObject().Name(), weaponFireRate);
        weaponFireRate = 1.0f;
    }
    // Turns shots per second into seconds per shot: a rate of 4 gives 0.25.
    _weaponDelay = 1.0f / weaponFireRate;
}

// Runs again at every waypoint, so the gunner is looked up afresh and the timer restarts each
// time. At a rate of 1 the first shot comes 1 to 1.5 seconds after the call.
void ShootoutEnemy::Activate() {
    _active = true;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Aim");
    _player = engine::FindObjectOfType<FPSPlayer>();
    // Up to half a second later than the fire rate gives, so a group does not fire in step.
    _weaponTimer = engine::Random::Value() * -0.5f;
}

void ShootoutEnemy::Update() {
    if (!_active || IsDead) return;
    FPSPlayer* player = _player.Get();
    // With the gunner gone the enemy neither turns nor fires, and its timer stands still.
    if (!player) return;
    Face(player->GetTransform().Position());
    _weaponTimer += engine::Time::deltaTime;
    if (_weaponTimer >= _weaponDelay) Shoot();
}

void ShootoutEnemy::Shoot() {
    // Time beyond the delay is dropped, so a long frame brings one shot and not a burst.
    _weaponTimer = 0.0f;
    ++_shotsFired;
    engine::ParticleSystem* flash = muzzleFlash.Get();
    if (flash) flash->Play();
    if (SFXManager* sfx = SFXManager::instance.Get())
        sfx->PlayEnemyShotSFX(flash ? flash->GetTransform().Position() : GetTransform().Position());
    // No damage: the shot only kicks the gunner's view.
    if (FPSPlayer* player = _player.Get()) player->OnHit();
}

// Turns about the vertical only, so a target higher or lower does not tilt the body.
void ShootoutEnemy::Face(const engine::Vector3& point) {
    engine::Vector3 to = Flat(point - GetTransform().Position());
    if (to.SqrMagnitude() > kSamePointSqr) GetTransform().SetRotation(engine::Quaternion::LookRotation(to));
}

// Positions are copied now, so children moved later do not change the route. A null parent gives
// an empty route.
void ShootoutEnemy::SetWaypoints(engine::Transform* parent) {
    std::vector<engine::Vector3> points;
    if (parent)
        for (engine::Transform* child : parent->Children()) points.push_back(child->Position());
    StartRoutine(Route(std::move(points)));
}

// The list is taken by value because the coroutine outlives the call that starts it; a reference
// would dangle after the first wait.
engine::Routine ShootoutEnemy::Route(std::vector<engine::Vector3> waypoints) {
    for (const engine::Vector3& point : waypoints) {
        _active = false;
        if (engine::Animator* anim = _anim.Get()) anim->Play("Run");
        // The heading is set once per waypoint and the loop below only moves along it.
        Face(point);
        // Measured in 3D: a waypoint off the walking height is never reached.
        while ((point - GetTransform().Position()).Magnitude() > kWaypointReach) {
            // A step must stay small against kWaypointReach or the enemy could jump past the
            // point: speed 3 over a 0.02 second frame moves 0.06, against a reach of 0.5.
            GetTransform().Translate(engine::Vector3::forward * movementSpeed * engine::Time::deltaTime);
            co_await engine::NextFrame();
        }
        Activate();
        co_await engine::Seconds(engine::Random::Range(minWaypointDelay, maxWaypointDelay));
    }
    // A route without waypoints leaves it standing where it was made, firing.
    if (!_active) Activate();
}

void ShootoutEnemy::TakeDamage(const engine::Vector3& dir, int dmg) {
    // Comes first because the damage may kill, and a dead enemy gets no flash or reaction.
    Hittable::TakeDamage(dir, dmg);
    if (IsDead) return;
    StartRoutine(Flash());
    // The old value picks the clip and is then flipped, so hits play reaction 1, 2, 1 and so on.
    const bool second = _animAux;
    _animAux = !_animAux;
    if (engine::Animator* anim = _anim.Get()) anim->Play(second ? "Hit Reaction 2" : "Hit Reaction 1", 0, 0.0f);
}

engine::Routine ShootoutEnemy::Flash() {
    engine::SkinnedMeshRenderer* r = _renderer.Get();
    if (!r || !whiteMat) co_return;
    r->SetSharedMaterial(whiteMat);
    co_await engine::Seconds(flashDuration);
    // Restores the material saved in Awake, not one read when the flash began, so a hit during a
    // flash cannot keep white as the normal look. The renderer is looked up again because it may
    // be gone after the wait.
    if (engine::SkinnedMeshRenderer* still = _renderer.Get()) still->SetSharedMaterial(_originalMat);
}

void ShootoutEnemy::Die(const engine::Vector3& dir) {
    // An enemy already dead returns here, so one death leaves one ragdoll and one kill report.
    if (IsDead) return;
    Hittable::Die(dir);
    _active = false;
    const engine::Vector3 at = GetTransform().Position();
    const engine::Vector3 blow = Flat(dir);
    // The ragdoll faces against the blow: a push along +z turns it to -z. A purely vertical blow
    // flattens to zero, and the enemy's own rotation is kept.
    const engine::Quaternion facing = blow.SqrMagnitude() > kSamePointSqr
                                          ? engine::Quaternion::LookRotation(-blow, engine::Vector3::up)
                                          : GetTransform().Rotation();
    if (!ragdollPrefab) {
        engine::Log::Error("ShootoutEnemy on '{}': field 'ragdollPrefab' is not set; it dies without a ragdoll",
                           GetGameObject().Name());
    } else if (engine::GameObject* copy = engine::Instantiate(ragdollPrefab, at, facing)) {
        if (EnemyRagdoll* ragdoll = copy->GetComponent<EnemyRagdoll>())
            ragdoll->Init(blow, kRagdollForce, nullptr, false, false, false);
        else
            engine::Log::Error("ShootoutEnemy on '{}': field 'ragdollPrefab' carries no EnemyRagdoll",
                               GetGameObject().Name());
    }
    // Reported even when no ragdoll could be made, so a bad template does not cost the level a
    // kill.
    if (GameManager* game = GameManager::instance.Get()) game->EnemyKilled(false, true);
    engine::Destroy(&GetGameObject());
}
