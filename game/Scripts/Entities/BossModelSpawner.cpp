/*
 * Turns a boss kind into a child object by using its number as an index into a template list; a
 * kind without a usable template is logged and adds nothing.
 */
#include "game/Scripts/Entities/BossModelSpawner.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"

void BossModelSpawner::Describe(engine::Fields<BossModelSpawner>& f) {
    f.Field("bossModelPrefabs", &BossModelSpawner::bossModelPrefabs);
}

void BossModelSpawner::SetBossModel(int bossType) {
    // The sign test comes first because a negative kind cast to size_t becomes a huge index.
    bool known = bossType >= 0 && static_cast<size_t>(bossType) < bossModelPrefabs.size() &&
                 bossModelPrefabs[static_cast<size_t>(bossType)];
    engine::GameObject* model =
        known ? engine::Instantiate(bossModelPrefabs[static_cast<size_t>(bossType)], &GetTransform()) : nullptr;
    if (!model) {
        engine::Log::Error("BossModelSpawner on '{}': field 'bossModelPrefabs' has no model for boss kind {}",
                           GetGameObject().Name(), bossType);
        return;
    }
    model->GetTransform().SetLocalPosition(engine::Vector3::zero);
}
