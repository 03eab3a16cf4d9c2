/*
 * Drives a repeating rest, warning and fire cycle and hurts the hero in the flame. FiringCycle
 * switches the flame collider, and that collider's enabled state is the only record of firing,
 * read back through IsFiring. The trigger callbacks keep _player pointing at the hero while it is
 * inside, and Burn deals its ticks from these two pieces of state.
 */
#include "game/Scripts/Objects/Flamethrower.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/Scripts/Entities/Player.h"

#include <algorithm>

void Flamethrower::Describe(engine::Fields<Flamethrower>& f) {
    f.Field("fireTime", &Flamethrower::fireTime, 2.0f);
    f.Field("cooldownTime", &Flamethrower::cooldownTime, 3.0f);
    f.Field("warningTime", &Flamethrower::warningTime, 1.0f);
    f.Field("warningFlashDelay", &Flamethrower::warningFlashDelay, 0.25f);
    f.Field("damageTickDelay", &Flamethrower::damageTickDelay, 0.5f);
    f.Field("damagePerTick", &Flamethrower::damagePerTick, 1);
    f.Field("fireParticles", &Flamethrower::fireParticles);
    f.Field("warningMat1", &Flamethrower::warningMat1);
    f.Field("warningMat2", &Flamethrower::warningMat2);
}

void Flamethrower::Start() {
    _flameArea = GetComponent<engine::Collider>();
    if (!_flameArea)
        engine::Log::Error("Flamethrower on '{}': it needs its own trigger collider as the flame", GetGameObject().Name());
    // The first enabled renderer becomes the one that blinks. Its material is stored before the
    // cycle starts, because the warning overwrites it.
    for (engine::MeshRenderer* mr : GetComponentsInChildren<engine::MeshRenderer>())
        if (mr->Enabled()) {
            _mr = mr;
            _originalMat = mr->SharedMaterial();
            break;
        }
    StartRoutine(FiringCycle());
}

engine::MeshRenderer* Flamethrower::Body() const { return _mr.Get(); }

bool Flamethrower::IsFiring() const {
    engine::Collider* area = _flameArea.Get();
    return area && area->Enabled();
}

engine::Routine Flamethrower::FiringCycle() {
    // A zero flash delay would never end the warning.
    float flashStep = std::max(warningFlashDelay, 0.02f);
    while (true) {
        // The warning is part of the cooldown: 3 seconds with a warning of 1 leave 2 of plain
        // rest. A warning longer than the cooldown cuts the rest to zero but still plays in full.
        co_await engine::Seconds(std::max(0.0f, cooldownTime - warningTime));
        if (warningTime > 0.0f) {
            bool first = true;
            // A warning of 1 second in steps of 0.25 shows four looks, ending on the second
            // material. Steps are not cut short, so with 0.3 the fourth one stretches the warning
            // to 1.2 seconds.
            for (float t = 0.0f; t < warningTime; t += flashStep) {
                const auto& look = first ? warningMat1 : warningMat2;
                if (engine::MeshRenderer* mr = _mr.Get(); mr && look) mr->SetSharedMaterial(look);
                first = !first;
                co_await engine::Seconds(flashStep);
            }
        }
        if (engine::ParticleSystem* fx = fireParticles.Get()) fx->Play();
        if (engine::Collider* area = _flameArea.Get()) area->SetEnabled(true);
        // The warning leaves one of its materials on, so the original returns as the flame starts.
        // Without a warning there is nothing to restore.
        if (warningTime > 0.0f)
            if (engine::MeshRenderer* mr = _mr.Get()) mr->SetSharedMaterial(_originalMat);
        co_await engine::Seconds(fireTime);
        if (engine::ParticleSystem* fx = fireParticles.Get()) fx->Stop();
        if (engine::Collider* area = _flameArea.Get()) area->SetEnabled(false);
    }
}

void Flamethrower::OnTriggerEnter(engine::Collider& other) {
    if (other.IsTrigger()) return;
    Player* hero = other.GetComponent<Player>();
    if (!hero) return;
    _player = hero;
    StartRoutine(Burn());
}

void Flamethrower::OnTriggerExit(engine::Collider& other) {
    // Trigger colliders are ignored as on entry, so the hero's other volumes leaving the flame do
    // not end the burning.
    if (!other.IsTrigger() && other.GetComponent<Player>()) _player = nullptr;
}

engine::Routine Flamethrower::Burn() {
    while (true) {
        Player* hero = _player.Get();
        // Tested before each tick, including after every wait, so a hero who has left or a flame
        // that has gone out costs no further damage.
        if (!hero || !IsFiring()) co_return;
        hero->TakeDamage(GetTransform().Forward(), damagePerTick);
        co_await engine::Seconds(damageTickDelay);
    }
}
