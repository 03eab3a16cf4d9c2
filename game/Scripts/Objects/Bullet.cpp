/*
 * Spawns, launches and ends a projectile: Fire makes the copy and calls Init, and the first
 * contact or the timer removes it.
 */
#include "game/Scripts/Objects/Bullet.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/Player.h"

void Bullet::Describe(engine::Fields<Bullet>& f) {
    f.Field("damage", &Bullet::damage, 1);
    f.Field("lifetime", &Bullet::lifetime, 5.0f);
}

// The push is an impulse, so the speed gained depends on mass: 10 gives a body of mass 2 a speed
// of 5. A lifetime of 0 or less sets no timer.
void Bullet::Init(float speed) {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(GetTransform().Forward() * speed, engine::ForceMode::Impulse);
    // A bullet that misses everything would fly on for ever.
    if (lifetime > 0.0f) engine::Destroy(&GetGameObject(), lifetime);
}

Bullet* Bullet::Fire(const engine::TemplateRef& prefab, const engine::Vector3& at, const engine::Quaternion& rotation,
                     float speed) {
    engine::GameObject* copy = prefab ? engine::Instantiate(prefab, at, rotation) : nullptr;
    Bullet* bullet = copy ? copy->GetComponent<Bullet>() : nullptr;
    // A copy without a Bullet would stay in the scene with nothing to remove it, so it is
    // destroyed here.
    if (bullet)
        bullet->Init(speed);
    else if (copy)
        engine::Destroy(copy);
    return bullet;
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    // Keeps one bullet from hurting the hero twice when several contacts are reported.
    if (_spent) return;
    _spent = true;
    if (engine::GameObject* other = collision.GetGameObject())
        if (Player* hero = other->GetComponent<Player>()) hero->TakeDamage(GetTransform().Forward(), damage);
    engine::Destroy(&GetGameObject());
}
