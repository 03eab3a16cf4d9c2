/*
 * A shot is settled within one call: the effects start, a flat ray finds what is struck, and the
 * tracer's end is placed to match. Damage goes only to a struck object that carries a Hittable, so
 * a wall in the mask stops the shot unharmed. The one thing left for later is the delayed call on
 * the shooter that hides the tracer.
 */
#include "game/Scripts/Entities/GunShot.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Hittable.h"
#include "game/Scripts/Managers/SFXManager.h"

using engine::Vector3;

bool GunShot::Fire(engine::Behaviour& shooter, engine::ParticleSystem* muzzle, engine::LineRenderer* tracer,
                   const Vector3& target, engine::LayerMask mask, bool sound) {
    engine::Transform& self = shooter.GetTransform();
    Vector3 origin = muzzle ? muzzle->GetTransform().Position() : self.Position() + Vector3::up;
    if (muzzle) muzzle->Play();
    if (tracer) {
        tracer->GetGameObject().SetActive(true);
        // The hide runs after this call has returned, so it keeps a Ref and tests it, in case the
        // tracer is gone by then.
        engine::Ref<engine::GameObject> line = &tracer->GetGameObject();
        shooter.Invoke("hide tracer", kTracerSeconds, [line] {
            if (engine::GameObject* g = line.Get()) g->SetActive(false);
        });
    }
    if (sound)
        if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayEnemyShotSFX(origin);

    // If the target is straight above or below the origin, this is zero; no ray is cast and the
    // shot counts as a miss.
    Vector3 dir{target.x - origin.x, 0.0f, target.z - origin.z};
    engine::RaycastHit hit;
    bool struck = dir.SqrMagnitude() > 0.0f &&
                  engine::Physics::Get().Raycast(origin, dir, hit, kRange, mask, engine::QueryTriggerInteraction::Ignore);
    if (struck) {
        // The line's points are in the tracer's own space, hence the conversion; the end is pushed
        // a third of a unit along local z.
        if (tracer) tracer->SetPosition(1, tracer->GetTransform().InverseTransformPoint(hit.point) + Vector3{0, 0, 1.0f / 3.0f});
        if (engine::GameObject* other = hit.GetGameObject())
            if (Hittable* victim = other->GetComponent<Hittable>()) {
                Vector3 toVictim = other->GetTransform().Position() - self.Position();
                victim->TakeDamage(toVictim.SqrMagnitude() > 0.0f ? toVictim.Normalized() : Vector3::zero, 1);
            }
        return true;
    }
    if (tracer) {
        Vector3 aim = muzzle && muzzle->GetTransform().Parent() ? muzzle->GetTransform().Parent()->Forward()
                                                                  : self.Forward();
        tracer->SetPosition(1, tracer->GetTransform().InverseTransformPoint(origin + aim * kRange));
    }
    return false;
}
