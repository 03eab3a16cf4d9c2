/*
 * Carries a grenade from launch to blast. An Init overload records the thrower and sets the body's
 * velocity, and the first collision leads to Explode, which hurts the hero, tells the thrower to
 * hide its marker and destroys the grenade's object.
 */
#include "game/Scripts/Objects/Grenade.h"

#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"

#include <limits>

using engine::Vector3;

void Grenade::Describe(engine::Fields<Grenade>& f) {
    f.Field("explosionRadius", &Grenade::explosionRadius, 1.5f);
    f.Field("explosion", &Grenade::explosion);
    f.Field("playerLM", &Grenade::playerLM);
}

void Grenade::Init(GrenadeEnemy* thrower, const Vector3& velocity) {
    _enemy = thrower;
    Launch(velocity);
}

void Grenade::Init(GrenadeSpawner* thrower, const Vector3& velocity) {
    _spawner = thrower;
    Launch(velocity);
}

void Grenade::Launch(const Vector3& velocity) {
    // A grenade without a Rigidbody keeps its thrower but gets no velocity.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

void Grenade::OnCollisionEnter(const engine::Collision&) { Explode(); }

void Grenade::Explode() {
    if (_exploded) return;
    // Set before anything else, so a further contact or a direct call to Explode cannot repeat the
    // damage and the effect.
    _exploded = true;
    Vector3 at = GetTransform().Position();
    std::vector<engine::Collider*> caught =
        engine::Physics::Get().OverlapSphere(at, explosionRadius, playerLM, engine::QueryTriggerInteraction::Ignore);
    if (explosion) engine::Instantiate(explosion, at, engine::Quaternion::identity);
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayExplosionSFX();
    for (engine::Collider* c : caught) {
        Player* hero = c->GetComponent<Player>();
        if (!hero) continue;
        Vector3 away = hero->GetTransform().Position() - at;
        // The push direction is kept level, so a hero above or below the blast is not driven up or
        // down. A hero exactly over the centre leaves a zero vector, which is passed as it is
        // instead of being normalised.
        away.y = 0.0f;
        hero->TakeDamage(away.SqrMagnitude() > 0.0f ? away.Normalized() : Vector3::zero,
                         std::numeric_limits<int>::max());
    }
    // Each Init sets one of the two references. A grenade that was never given a thrower, or whose
    // thrower is gone, skips both calls and is still destroyed.
    if (GrenadeEnemy* enemy = _enemy.Get())
        enemy->HideTargetFX();
    else if (GrenadeSpawner* spawner = _spawner.Get())
        spawner->HideTargetFX();
    engine::Destroy(&GetGameObject());
}
