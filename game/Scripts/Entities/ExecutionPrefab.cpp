/*
 * Prepares a finisher template from its root. Awake passes the configured delay down to the hero
 * double, whose end routine reads it a frame after it starts, and ReplaceModel exchanges the
 * victim double for a boss model when asked.
 */
#include "game/Scripts/Entities/ExecutionPrefab.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"

void ExecutionPrefab::Describe(engine::Fields<ExecutionPrefab>& f) {
    f.Field("delayAfterExecution", &ExecutionPrefab::delayAfterExecution);
    f.Field("bossModels", &ExecutionPrefab::bossModels);
}

void ExecutionPrefab::Awake() {
    if (ExecutionPlayer* executioner = GetComponentInChildren<ExecutionPlayer>(true))
        executioner->Delay = delayAfterExecution;
    else
        engine::Log::Error("ExecutionPrefab on '{}': no ExecutionPlayer below the template's root", GetGameObject().Name());
}

// Has three outcomes: nullptr without a victim double, the old double's transform when no model
// can be made, and otherwise the new model's transform. Transforms of the old double held by a
// caller must be replaced by the result.
engine::Transform* ExecutionPrefab::ReplaceModel(int bossType) {
    ExecutionEnemy* victim = GetComponentInChildren<ExecutionEnemy>(true);
    if (!victim) {
        engine::Log::Error("ExecutionPrefab on '{}': no ExecutionEnemy below the template's root", GetGameObject().Name());
        return nullptr;
    }
    // Valid indices run from 0 to size - 1: with 12 entries, 11 is accepted and 12 is not. An
    // unset entry counts as missing.
    if (bossType < 0 || bossType >= static_cast<int>(bossModels.size()) || !bossModels[bossType]) {
        engine::Log::Error("ExecutionPrefab on '{}': field 'bossModels' has no entry {}; the victim double stays",
                           GetGameObject().Name(), bossType);
        return &victim->GetTransform();
    }
    engine::Animator* oldAnim = victim->GetComponent<engine::Animator>();
    engine::Transform& old = victim->GetTransform();
    engine::GameObject* model = engine::Instantiate(bossModels[bossType], old.Position(), old.Rotation());
    if (!model) return &old;
    engine::Animator* anim = model->GetComponent<engine::Animator>();
    // Only reported; the swap still goes ahead with the model as it is.
    if (!model->GetComponent<ExecutionEnemy>() || !anim)
        engine::Log::Error("ExecutionPrefab on '{}': boss model {} ('{}') lacks an Animator or ExecutionEnemy on its root",
                           GetGameObject().Name(), bossType, model->Name());
    // The controller is taken over before the old double is destroyed, so the boss plays the
    // victim's part of the finisher.
    if (anim && oldAnim) anim->SetController(oldAnim->Controller());
    engine::Destroy(&victim->GetGameObject());
    return &model->GetTransform();
}
