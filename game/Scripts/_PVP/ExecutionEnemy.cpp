/*
 * Gives animation events methods to call by name, which play particles, sounds or both. The blood
 * methods share PlayBlood and differ only in the particle system they pass. References are
 * resolved at the moment of the call, and an absent effect or sound manager is skipped without
 * holding up the other.
 */
#include "game/Scripts/_PVP/ExecutionEnemy.h"

#include "engine/data/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/_PVP/SFXManager.h"

namespace Duel {

void ExecutionEnemy::Describe(engine::Fields<ExecutionEnemy>& f) {
    f.Field("CameraTarget", &ExecutionEnemy::CameraTarget);
    f.Field("muzzleFlash", &ExecutionEnemy::muzzleFlash);
    f.Field("blood1Particles", &ExecutionEnemy::blood1Particles);
    f.Field("blood2Particles", &ExecutionEnemy::blood2Particles);
    f.Field("blood3Particles", &ExecutionEnemy::blood3Particles);
    f.Field("blood4Particles", &ExecutionEnemy::blood4Particles);
    f.Field("blood5Particles", &ExecutionEnemy::blood5Particles);
    // The clip's events refer to these strings, so changing one cuts the event off from its
    // method.
    f.Method("PlayBlood1", &ExecutionEnemy::PlayBlood1);
    f.Method("PlayBlood2", &ExecutionEnemy::PlayBlood2);
    f.Method("PlayBlood3", &ExecutionEnemy::PlayBlood3);
    f.Method("PlayBlood4", &ExecutionEnemy::PlayBlood4);
    f.Method("PlayBlood5", &ExecutionEnemy::PlayBlood5);
    f.Method("PlayGrunt", &ExecutionEnemy::PlayGrunt);
    f.Method("PlayMuzzleFlash", &ExecutionEnemy::PlayMuzzleFlash);
}

// Searches this object and not its children, so the component must sit beside the skinned
// renderer.
engine::SkinnedMeshRenderer* ExecutionEnemy::Body() { return GetComponent<engine::SkinnedMeshRenderer>(); }

void ExecutionEnemy::PlayBlood(const engine::Ref<engine::ParticleSystem>& blood) {
    if (engine::ParticleSystem* p = blood.Get()) p->Play();
    // The slash is heard even when the particle reference is empty.
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySlashSFX();
}

void ExecutionEnemy::PlayGrunt() {
    // The grunt is given the puppet's position, unlike the slash and the shot.
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayEnemyGruntSFX(GetTransform().Position());
}

void ExecutionEnemy::PlayMuzzleFlash() {
    if (engine::ParticleSystem* p = muzzleFlash.Get()) p->Play();
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlayShotSFX();
}

}  // namespace Duel
