/*
 * Drives the victim's side of a finisher: which weapon model is visible, how the body looks, and
 * the blood effects. SetWeapon and the two Change methods set up the look, while the three
 * PlayBlood methods are registered by name and all end in Bleed. References left empty are
 * skipped, so a rig without some weapon or effect still plays.
 */
#include "game/Scripts/Entities/ExecutionEnemy.h"

#include "engine/data/Fields.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"

namespace {

// An empty reference is ignored, which lets SetWeapon run through its whole list without checking
// each part.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ExecutionEnemy::Describe(engine::Fields<ExecutionEnemy>& f) {
    f.Field("blood1Particles", &ExecutionEnemy::blood1Particles);
    f.Field("blood2Particles", &ExecutionEnemy::blood2Particles);
    f.Field("blood3Particles", &ExecutionEnemy::blood3Particles);
    // The last argument repeats the initialiser in the header; change both together.
    f.Field("playBloodSFX", &ExecutionEnemy::playBloodSFX, true);
    f.Field("gun", &ExecutionEnemy::gun);
    f.Field("hammer", &ExecutionEnemy::hammer);
    f.Field("flamethrowerParts", &ExecutionEnemy::flamethrowerParts);
    f.Field("swords", &ExecutionEnemy::swords);
    // Registered by name so that clip events can reach them; the strings must stay equal to the
    // names the clips use.
    f.Method("PlayBlood1", &ExecutionEnemy::PlayBlood1);
    f.Method("PlayBlood2", &ExecutionEnemy::PlayBlood2);
    f.Method("PlayBlood3", &ExecutionEnemy::PlayBlood3);
}

void ExecutionEnemy::SetWeapon(EnemyWeapon weapon) {
    // The rig copies carry a sword in hand; everything is hidden first so only the enemy's weapon shows.
    Show(gun, false);
    Show(hammer, false);
    for (const auto& part : flamethrowerParts) Show(part, false);
    for (const auto& sword : swords) Show(sword, false);
    switch (weapon) {
        case EnemyWeapon::AK_47:
            Show(gun, true);
            break;
        case EnemyWeapon::FLAMETHROWER:
            // Shows at most the first two parts: a list of one shows one, and a third entry would
            // stay hidden by the loop above.
            for (size_t i = 0; i < flamethrowerParts.size() && i < 2; ++i) Show(flamethrowerParts[i], true);
            break;
        case EnemyWeapon::SINGLE_SWORD:
            // Index 0 is the single sword, so the order of the list matters; DUAL_SWORD shows this
            // one and the next.
            if (!swords.empty()) Show(swords[0], true);
            break;
        case EnemyWeapon::DUAL_SWORD:
            for (size_t i = 0; i < swords.size() && i < 2; ++i) Show(swords[i], true);
            break;
        case EnemyWeapon::HAMMER:
            Show(hammer, true);
            break;
    }
}

engine::SkinnedMeshRenderer* ExecutionEnemy::Body() {
    // The body sits on the rig's root; the weapons below it are skinned too.
    if (auto* body = GetComponent<engine::SkinnedMeshRenderer>()) return body;
    // Fallback for a rig whose root has no renderer. It could pick up a weapon's renderer, which
    // is why the root is asked first.
    return GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

// A null material keeps the current one.
void ExecutionEnemy::ChangeMaterial(std::shared_ptr<engine::Material> mat) {
    if (!mat) return;
    if (engine::SkinnedMeshRenderer* body = Body()) body->SetSharedMaterial(std::move(mat));
}

void ExecutionEnemy::ChangeColor(const engine::Color& col) {
    if (engine::SkinnedMeshRenderer* body = Body())
        if (std::shared_ptr<engine::Material> m = body->GetMaterial()) m->SetColor(col);
}

void ExecutionEnemy::PlayBlood1() { Bleed(blood1Particles.Get()); }
void ExecutionEnemy::PlayBlood2() { Bleed(blood2Particles.Get()); }
void ExecutionEnemy::PlayBlood3() { Bleed(blood3Particles.Get()); }

// Haptics and sound come before the particle check, so a wound without a particle system is still
// felt and, if playBloodSFX is on, heard.
void ExecutionEnemy::Bleed(engine::ParticleSystem* particles) {
    if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayBloodHaptic();
    if (playBloodSFX)
        if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayBloodSFX();
    if (particles) particles->Play();
}
