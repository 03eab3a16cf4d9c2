/*
 * Waits out the delay, then sweeps a sphere around the bomb, damaging VoxelObjects and pushing
 * Rigidbodies found on the colliders' objects or their parents. The effect is started and detached
 * before the sweep, and the bomb's own object is destroyed last.
 */
#include "game/voxel/Demo/Demo_Bomb.h"

#include "game/voxel/VoxelObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace Shardwell {

using engine::Vector3;

void Demo_Bomb::Describe(engine::Fields<Demo_Bomb>& f) {
    f.Field("radius", &Demo_Bomb::radius, 3.0f);
    f.Field("force", &Demo_Bomb::force, 10.0f);
    f.Field("overrideMax", &Demo_Bomb::overrideMax, -1.0f);
    f.Field("triggerDelay", &Demo_Bomb::triggerDelay, 2.0f);
    f.Field("particle", &Demo_Bomb::particle);
}

void Demo_Bomb::OnEnable() {
    if (_armed) return;
    _armed = true;
    StartRoutine(Countdown());
}

engine::Routine Demo_Bomb::Countdown() {
    co_await engine::Seconds(triggerDelay);
    Blast();
}

void Demo_Bomb::Blast() {
    if (engine::ParticleSystem* effect = particle.Get()) {
        effect->Play();
        // Detached so that destroying the bomb does not take the effect with it; it gets its own
        // two-second lifetime instead.
        effect->GetTransform().SetParent(nullptr, true);
        engine::Destroy(&effect->GetGameObject(), 2.0f);
    }
    const Vector3 at = GetTransform().Position();
    engine::GameObject* own = &GetGameObject();
    for (engine::Collider* c : engine::Physics::Get().OverlapSphere(at, radius)) {
        engine::GameObject& object = c->GetGameObject();
        const Vector3 offset = object.GetTransform().Position() - at;
        const float distance = offset.Magnitude();
        // An object at the bomb's own position has no direction away from it, so zero is used
        // instead of dividing by almost nothing.
        const Vector3 away = distance > 0.00001f ? offset / distance : Vector3::zero;
        if (auto* building = object.GetComponentInParent<VoxelObject>())
            building->AddDestruction(force, at, away, overrideMax);
        auto* body = object.GetComponentInParent<engine::Rigidbody>();
        // Skips bodies under the bomb's own root. The impulse is force / distance, measured to the
        // object's position: with force 10 it is 5 at distance 2 and 20 at distance 0.5.
        if (body && &object.GetTransform().Root().GetGameObject() != own && distance > 0.00001f)
            body->AddForce(away * (force / distance), engine::ForceMode::Impulse);
    }
    engine::Destroy(own);
}

}  // namespace Shardwell
