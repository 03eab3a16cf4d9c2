/*
 * Runs a sentry that either turns in steps or shoots, chosen afresh each frame by a sight test.
 * Start hands the sight range and angle to the vision cone, which only draws them; Update does the
 * real test with a ray and an angle, then calls Attack or Turn. Each of the two keeps its own
 * timer, and the other leaves it untouched.
 */
#include "game/Scripts/Entities/StationaryEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/GunShot.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Entities/VisionCone.h"

using engine::Vector3;

void StationaryEnemy::Describe(engine::Fields<StationaryEnemy>& f) {
    f.Include<Enemy>();
    f.Field("idleDelay", &StationaryEnemy::idleDelay, 2.0f);
    f.Field("rotationAmount", &StationaryEnemy::rotationAmount, 90.0f);
    f.Field("rotationDuration", &StationaryEnemy::rotationDuration, 1.0f);
    f.Field("rotateClockwise", &StationaryEnemy::rotateClockwise, true);
    f.Field("sightRange", &StationaryEnemy::sightRange, 8.0f);
    f.Field("sightAngle", &StationaryEnemy::sightAngle, 60.0f);
    f.Field("detectPlayerLM", &StationaryEnemy::detectPlayerLM);
    f.Field("gunFireRate", &StationaryEnemy::gunFireRate, 1.0f);
    f.Field("gunLineFX", &StationaryEnemy::gunLineFX);
    f.Field("gunMuzzleFlash", &StationaryEnemy::gunMuzzleFlash);
}

VisionCone* StationaryEnemy::Cone() const { return _visionCone.Get(); }

void StationaryEnemy::Start() {
    Enemy::Start();
    _anim = GetComponentInChildren<engine::Animator>(true);
    _visionCone = GetComponentInChildren<VisionCone>(true);
    if (VisionCone* cone = _visionCone.Get()) cone->Init(sightRange, sightAngle);
    Weapon = EnemyWeapon::AK_47;
    _rotationMultiplier = rotateClockwise ? 1 : -1;
}

void StationaryEnemy::Update() {
    Player* hero = LivingHero(_player.Get());
    if (!hero || _minigameInProgress) return;
    // A stopped animator holds the sentry: it neither turns nor shoots.
    engine::Animator* anim = _anim.Get();
    if (anim && anim->speed == 0.0f) return;
    float dt = engine::Time::deltaTime;
    Vector3 at = GetTransform().Position();
    Vector3 toHero = hero->GetTransform().Position() - at;
    engine::RaycastHit hit;
    // Seeing takes three things: the ray, cast from one unit above the sentry's position, hits
    // something in the mask within sightRange; what it hits carries a Player; and the hero lies
    // within half of sightAngle, so 60 means under 30 degrees to either side. The zero-length test
    // comes first because a ray needs a direction.
    _seesHero = toHero.SqrMagnitude() > 0.0f &&
                engine::Physics::Get().Raycast(at + Vector3::up, toHero, hit, sightRange, detectPlayerLM,
                                               engine::QueryTriggerInteraction::Ignore) &&
                hit.GetGameObject() && hit.GetGameObject()->GetComponent<Player>() &&
                Vector3::Angle(GetTransform().Forward(), toHero) < sightAngle * 0.5f;
    if (_seesHero)
        Attack(dt);
    else
        Turn(dt);
}

// Alternates between waiting and turning, with one timer for both that restarts at each change.
// After an attack it picks up the phase where it stopped, from whatever heading the attack left.
void StationaryEnemy::Turn(float dt) {
    _timer += dt;
    if (!_isRotating) {
        if (_timer >= idleDelay) {
            _isRotating = true;
            _timer = 0.0f;
        }
        return;
    }
    // A duration of zero or less ends the step here, before any turning.
    if (_timer >= rotationDuration) {
        _isRotating = false;
        _timer = 0.0f;
        return;
    }
    if (rotationDuration <= 0.0f) return;
    engine::Transform& t = GetTransform();
    Vector3 e = t.LocalEulerAngles();
    // With 90 degrees over 1 second, a frame of 0.02 seconds turns 1.8 degrees; the multiplier of
    // 1 or -1 sets the direction.
    e.y += dt * rotationAmount / rotationDuration * static_cast<float>(_rotationMultiplier);
    t.SetLocalEulerAngles(e);
}

void StationaryEnemy::Attack(float dt) {
    if (engine::Animator* anim = _anim.Get()) anim->Play("Aim");
    // The chase look stays once taken.
    if (VisionCone* cone = _visionCone.Get()) cone->SetChaseMaterial(true);
    // Needs no null check because Update calls Attack only after LivingHero has accepted this same
    // hero in the same frame.
    Player* hero = _player.Get();
    Vector3 to = hero->GetTransform().Position() - GetTransform().Position();
    to.y = 0.0f;
    if (to.SqrMagnitude() > 0.0f) GetTransform().SetForward(to);
    // Only time in sight counts, and it is kept between sightings: at a rate of 1, sight of 0.6
    // seconds and later 0.4 more makes a shot.
    _shootTimer += dt;
    if (gunFireRate <= 0.0f || _shootTimer < 1.0f / gunFireRate) return;
    _shootTimer = 0.0f;
    GunShot::Fire(*this, gunMuzzleFlash.Get(), gunLineFX.Get(), hero->GetTransform().Position(), detectPlayerLM, false);
}
