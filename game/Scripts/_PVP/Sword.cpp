/*
 * Turns a trigger contact into a hit: OnTriggerEnter() finds the fighter that owns the touched
 * collider and Touch() applies the effects in order. Hits and kills are reported to the holder,
 * which decides what follows.
 */
#include "game/Scripts/_PVP/Sword.h"

#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/_PVP/Character.h"
#include "game/Scripts/_PVP/Lenscourt.h"
#include "game/Scripts/_PVP/SFXManager.h"

namespace Duel {

void Sword::Describe(engine::Fields<Sword>& f) {
    f.Field("character", &Sword::character);
    f.Field("mount", &Sword::mount);
}

void Sword::Awake() {
    if (engine::Transform* hand = mount.Get()) GetTransform().SetParent(hand, false);
}

void Sword::OnTriggerEnter(engine::Collider& other) {
    Character* victim = other.GetComponentInParent<Character>();
    if (victim) Touch(*victim);
}

void Sword::Touch(Character& victim) {
    Character* holder = character.Get();
    // Its own holder's body is no target.
    if (!holder || holder->IsDead || &victim == holder) return;
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySlashSFX();
    holder->RegisterHit();
    // Taken before the damage, so that only the blow that turns IsDead to true counts as a kill.
    // Later touches of the body still deal damage and draw blood, but do not call KillTarget()
    // again.
    bool wasAlive = !victim.IsDead;
    victim.TakeDamage(engine::Vector3::zero, engine::Random::Range(holder->minDamage, holder->maxDamage));
    if (engine::ParticleSystem* blood = victim.bloodParticles.Get()) blood->Play();
    if (Lenscourt* camera = Lenscourt::instance.Get()) camera->SetRecoil();
    if (wasAlive && victim.IsDead) holder->KillTarget(victim);
}

}  // namespace Duel
