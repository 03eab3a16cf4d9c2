/*
 * Keeps an enemy turned towards the living hero and fires bullets at a steady rate. Start finds
 * the animator and puts it in the aiming pose; after that Update does all the work each frame,
 * turning first, then checking the game state, counting time and firing.
 */
#include "game/Scripts/Entities/SniperEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Objects/Bullet.h"
#include "game/foundation/States/StateManager.h"

using engine::Vector3;

void SniperEnemy::Describe(engine::Fields<SniperEnemy>& f) {
    f.Include<Enemy>();
    f.Field("gunFireRate", &SniperEnemy::gunFireRate, 0.5f);
    f.Field("gunMuzzleFlash", &SniperEnemy::gunMuzzleFlash);
    f.Field("bulletPrefab", &SniperEnemy::bulletPrefab);
    f.Field("bulletSpeed", &SniperEnemy::bulletSpeed, 12.0f);
}

void SniperEnemy::Start() {
    Enemy::Start();
    _anim = GetComponentInChildren<engine::Animator>(true);
    Weapon = EnemyWeapon::AK_47;
    if (engine::Animator* anim = _anim.Get()) anim->Play("Aim");
}

void SniperEnemy::Update() {
    Player* hero = LivingHero(_player.Get());
    if (!hero) return;
    engine::Transform& t = GetTransform();
    Vector3 to = hero->GetTransform().Position() - t.Position();
    // Height is dropped so the sniper turns without tilting. A hero straight above leaves no
    // direction, and the old facing stays.
    to.y = 0.0f;
    if (to.SqrMagnitude() > 0.0f) t.SetForward(to);
    if (Vantora::StateManager::currentState != Vantora::State::Game) return;
    _shootTimer += engine::Time::deltaTime;
    // The rate is tested first so that zero never reaches the division. The timer starts at zero,
    // so at 0.5 the first shot comes after 2 seconds in play.
    if (gunFireRate <= 0.0f || _shootTimer < 1.0f / gunFireRate) return;
    _shootTimer = 0.0f;
    engine::ParticleSystem* muzzle = gunMuzzleFlash.Get();
    if (muzzle) muzzle->Play();
    Vector3 at = muzzle ? muzzle->GetTransform().Position() : t.Position() + Vector3::up;
    if (!Bullet::Fire(bulletPrefab, at, t.Rotation(), bulletSpeed)) {
        engine::Log::Error("SniperEnemy on '{}': field 'bulletPrefab' must carry a Bullet", GetGameObject().Name());
        gunFireRate = 0.0f;  // said once
        return;
    }
    ++_shots;
}
