/*
 * The collider's enabled flag is the single record of whether the flames burn, and a routine
 * started when the hero enters deals the damage. Leaving clears _player and switching off disables
 * the collider; the routine tests both before each hit and ends on either.
 */
#include "game/Scripts/Entities/FlamethrowerManager.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Player.h"

void FlamethrowerManager::Describe(engine::Fields<FlamethrowerManager>& f) {
    f.Field("particles", &FlamethrowerManager::particles);
    f.Field("col", &FlamethrowerManager::col);
}

void FlamethrowerManager::Init(float tickDelay, int damagePerTick) {
    _tickDelay = tickDelay;
    _damagePerTick = damagePerTick;
}

bool FlamethrowerManager::FlamesOn() const {
    engine::Collider* c = col.Get();
    return c && c->Enabled();
}

void FlamethrowerManager::ToggleFlames(bool enabled) {
    engine::Collider* c = col.Get();
    // An unchanged state returns early, so calls repeated on every chase frame do not restart or
    // stop the effect again.
    if (!c || c->Enabled() == enabled) return;
    c->SetEnabled(enabled);
    if (engine::ParticleSystem* fx = particles.Get()) {
        if (enabled)
            fx->Play();
        else
            fx->Stop();
    }
}

void FlamethrowerManager::OnTriggerEnter(engine::Collider& other) {
    if (other.IsTrigger()) return;
    Player* hero = other.GetComponent<Player>();
    if (!hero) return;
    _player = hero;
    StartRoutine(Burn());
}

void FlamethrowerManager::OnTriggerExit(engine::Collider& other) {
    if (!other.IsTrigger() && other.GetComponent<Player>()) _player = nullptr;
}

engine::Routine FlamethrowerManager::Burn() {
    while (true) {
        Player* hero = _player.Get();
        // Tested again after each wait: a hero that leaves 0.1 s into a 0.4 s tick and stays out
        // takes no second hit.
        if (!hero || !FlamesOn()) co_return;
        hero->TakeDamage(GetTransform().Forward(), _damagePerTick);
        co_await engine::Seconds(_tickDelay);
    }
}
