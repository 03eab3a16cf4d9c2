/*
 * One sight ray per frame chooses between patrolling, chasing and firing. The guard's own sight
 * and outside callers wake it through the same Alert, and nothing here puts it back to sleep.
 * Timed shots from Attack and the immediate one from InstantAttack both go through Shoot, which
 * restarts the shot timer and hands over to GunShot.
 */
#include "game/Scripts/Entities/GunEnemy.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/GunShot.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Entities/VisionCone.h"

#include <limits>

void GunEnemy::Describe(engine::Fields<GunEnemy>& f) {
    f.Include<PatrolGuard>();
    f.Field("gunFireRate", &GunEnemy::gunFireRate, 1.0f);
    f.Field("gunLineFX", &GunEnemy::gunLineFX);
    f.Field("gunMuzzleFlash", &GunEnemy::gunMuzzleFlash);
}

void GunEnemy::Start() {
    PatrolGuard::Start();
    Weapon = EnemyWeapon::AK_47;
}

void GunEnemy::Alert() {
    Enemy::Alert();
    _playerInSightRange = true;
    sightRange = std::numeric_limits<float>::max();
}

void GunEnemy::Update() {
    Player* hero = LivingHero(_player.Get());
    if (!hero || _minigameInProgress) return;
    float dt = engine::Time::deltaTime;
    engine::RaycastHit hit;
    bool struck = SightRay(hit);
    // Waking comes before the range test, so a guard that has just seen the hero can start its
    // attack in the same frame.
    if (struck && !_alerted && SeesHero(hit)) Alert();
    // Whatever the ray struck first counts, hero or wall; a ray that struck nothing counts as in range.
    _playerInAttackRange =
        _playerInSightRange && (!struck || InAttackRange(hit.distance, attackRange, _playerInAttackRange));

    if (!_playerInSightRange) {
        if (waypointsParent) Patrol(dt);
    } else if (_playerInAttackRange) {
        Attack(dt);
    } else {
        Chase(dt);
    }
}

void GunEnemy::Attack(float dt) {
    Play("Aim");
    if (VisionCone* cone = _visionCone.Get()) cone->SetChaseMaterial(true);
    // _player is used without a test because Update, the only caller, has just found a living hero
    // through it.
    FaceAtOnce(_player->GetTransform().Position());
    // Not reset on leaving the range: the next attack resumes the count.
    _shootTimer += dt;
    // A rate of 2 fires every 0.5 s; a rate of 0 or below never fires here, and testing it first
    // avoids the division by zero.
    if (gunFireRate > 0.0f && _shootTimer >= 1.0f / gunFireRate) Shoot();
}

void GunEnemy::Shoot() {
    _shootTimer = 0.0f;
    Player* hero = _player.Get();
    if (!hero) return;
    GunShot::Fire(*this, gunMuzzleFlash.Get(), gunLineFX.Get(), hero->GetTransform().Position(), detectPlayerLM, true);
}

void GunEnemy::InstantAttack() {
    Player* hero = _player.Get();
    if (!hero) return;
    FaceAtOnce(hero->GetTransform().Position());
    Play("Aim");
    Shoot();
}

