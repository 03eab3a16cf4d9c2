/*
 * Dresses the fighters found in the scene once, in Start, from one skin record. Nothing is removed
 * from the list, so two fighters may look alike.
 */
#include "game/Scripts/_PVP/EnemySkinManager.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/_PVP/Enemy.h"

namespace Duel {

void EnemySkinManager::Describe(engine::Fields<EnemySkinManager>& f) {
    f.Field("skinData", &EnemySkinManager::skinData);
}

void EnemySkinManager::Start() {
    const EnemySkinData* data = skinData.Get();
    // GetRandomSkin needs a non-empty list; without one the fighters keep their present look.
    if (!data || data->SkinList.empty()) return;
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>()) {
        const Skin& skin = data->GetRandomSkin();
        if (auto* body = enemy->GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
            body->SetSharedMesh(skin.Mesh.Shared());
            // A skin without a material gets the renderer's default, not the fighter's earlier
            // one.
            body->SetSharedMaterial(skin.Material ? skin.Material : engine::SkinnedMeshRenderer::DefaultMaterial());
        }
        if (engine::GameObject* glasses = enemy->Sunglasses.Get()) glasses->SetActive(skin.UseSunglasses);
    }
}

}  // namespace Duel
