/*
 * Turns a start, a contact or a direct call into one blast. Explode gathers the colliders in
 * range, then for each one either sets off the Explosive on it or damages its building and pushes
 * its body. Because one blast can call another before its own loop has ended, the _exploded flag
 * and the weak references to colliders keep the nested calls in order.
 */
#include "game/Scripts/DestructionLevels/Explosive.h"

#include "game/Scripts/Managers/SFXManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

namespace DestructionLevel {

namespace {
constexpr float kTooClose = 0.00001f;
}

void Explosive::Describe(engine::Fields<Explosive>& f) {
    f.Field("explodeOnStart", &Explosive::explodeOnStart, false);
    f.Field("explodeOnCollision", &Explosive::explodeOnCollision, false);
    f.Field("radius", &Explosive::radius, 0.0f);
    f.Field("force", &Explosive::force, 0.0f);
    f.Field("overrideMax", &Explosive::overrideMax, 0.0f);
    f.Field("explosion", &Explosive::explosion);
    f.Method("Explode", &Explosive::Explode);
}

void Explosive::Start() {
    if (explodeOnStart) Explode();
}

void Explosive::OnCollisionEnter(const engine::Collision&) {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (explodeOnCollision) Explode();
}

void Explosive::Explode() {
    if (_exploded) return;
    // Set before anything else, since blasts recurse: if A and B reach each other, A sets off B, B
    // finds A again, and that second call returns at once instead of looping for ever.
    _exploded = true;
    const Vector3 at = GetTransform().Position();
    const std::vector<engine::Collider*> caught = engine::Physics::Get().OverlapSphere(at, radius);
    if (explosion) {
        engine::Instantiate(explosion, at, engine::Quaternion::identity);
        if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayExplosionSFX();
    }
    engine::GameObject* own = &GetGameObject();
    // The chain may remove colliders of this list: each is looked up again through a reference.
    std::vector<engine::Ref<engine::Collider>> colliders(caught.begin(), caught.end());
    for (const engine::Ref<engine::Collider>& ref : colliders) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        engine::GameObject& object = c->GetGameObject();
        if (auto* other = object.GetComponent<Explosive>()) {
            other->Explode();
            // An object with its own Explosive gets no damage or push from this blast. This also
            // skips the blast's own collider, whose Explode returns at once.
            continue;
        }
        const Vector3 offset = object.GetTransform().Position() - at;
        const float distance = offset.Magnitude();
        // Dividing by a near-zero distance would give a useless direction, so a centre hit passes
        // a zero vector to the building and pushes no body.
        const Vector3 away = distance > kTooClose ? offset / distance : Vector3::zero;
        if (auto* building = object.GetComponentInParent<Shardwell::VoxelObject>())
            building->AddDestruction(force, at, away, overrideMax);
        if (!ref.Get()) continue;  // the hit removed it
        auto* body = object.GetComponentInParent<engine::Rigidbody>();
        // Bodies under this object's own root are left alone. The impulse is force / distance: a
        // force of 10 gives 2.5 at distance 4.
        if (body && &object.GetTransform().Root().GetGameObject() != own && distance > kTooClose)
            body->AddForce(away * (force / distance), engine::ForceMode::Impulse);
    }
    engine::Destroy(own);
}

}  // namespace DestructionLevel
