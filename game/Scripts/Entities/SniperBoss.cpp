/*
 * Makes the boss a gunner that opens fire once the hero has come within its sphere trigger. Awake
 * sizes that trigger, OnTriggerStay sets a flag that is never cleared here, and Update turns to
 * the hero and counts time until Shoot is due. Shoot restarts the count, and switches the gun off
 * if no bullet could be fired.
 */
#include "game/Scripts/Entities/SniperBoss.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/LivingHero.h"
#include "game/Scripts/Objects/Bullet.h"
#include "game/foundation/States/StateManager.h"

void SniperBoss::Describe(engine::Fields<SniperBoss>& f) {
    f.Include<Boss>();
    f.Field("gunFireRate", &SniperBoss::gunFireRate, 0.5f);
    f.Field("gunMuzzleFlash", &SniperBoss::gunMuzzleFlash);
    f.Field("bulletPrefab", &SniperBoss::bulletPrefab);
    f.Field("bulletSpeed", &SniperBoss::bulletSpeed, 12.0f);
    f.Field("attackRange", &SniperBoss::attackRange, 8.0f);
}

void SniperBoss::Awake() {
    Boss::Awake();
    bool sized = false;
    for (engine::SphereCollider* sphere : GetComponents<engine::SphereCollider>())
        if (sphere->IsTrigger()) {
            sphere->SetRadius(attackRange);
            sized = true;
        }
    if (!sized)
        engine::Log::Error("SniperBoss on '{}': no sphere trigger to take the hero's approach; it never fires",
                           GetGameObject().Name());
    // The first shot comes in the first frame firing is allowed.
    _shootTimer = gunFireRate > 0.0f ? 1.0f / gunFireRate : 0.0f;
}

void SniperBoss::OnTriggerStay(engine::Collider& other) {
    // Other triggers are ignored, and so is a solid collider whose own object carries no Player.
    if (other.IsTrigger() || !other.GetGameObject().GetComponent<Player>()) return;
    _playerInRange = true;  // for good: walking away does not stop it
}

void SniperBoss::Update() {
    if (IsMoving || BeingAttacked || !_playerInRange || !LivingHero(_player.Get())) return;
    // Comes before the state check, so the boss still faces the hero outside the Game state while
    // its shot timer stands still.
    FaceHero();
    if (Vantora::StateManager::currentState != Vantora::State::Game) return;
    if (gunFireRate <= 0.0f) return;
    _shootTimer += engine::Time::deltaTime;
    // At 0.5 shots per second the wait is 2 seconds. A count of 2.01 fires once and the extra 0.01
    // is dropped, as Shoot restarts from zero.
    if (_shootTimer >= 1.0f / gunFireRate) Shoot();
}

void SniperBoss::Shoot() {
    _shootTimer = 0.0f;
    engine::ParticleSystem* muzzle = gunMuzzleFlash.Get();
    if (muzzle) muzzle->Play();
    engine::Vector3 at = muzzle ? muzzle->GetTransform().Position() : GetTransform().Position() + engine::Vector3::up;
    if (!Bullet::Fire(bulletPrefab, at, GetTransform().Rotation(), bulletSpeed)) {
        engine::Log::Error("SniperBoss on '{}': field 'bulletPrefab' must carry a Bullet", GetGameObject().Name());
        gunFireRate = 0.0f;  // said once
        return;
    }
    ++_shots;
}
