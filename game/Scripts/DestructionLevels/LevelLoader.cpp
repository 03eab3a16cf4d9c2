#include "game/Scripts/DestructionLevels/LevelLoader.h"

#include "game/Scripts/Data/DestructionLevelData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"

void LevelLoader::Describe(engine::Fields<LevelLoader>& f) { f.Field("levelData", &LevelLoader::levelData); }

void LevelLoader::CheckPlacement(engine::PlacementCheck& check) {
    engine::AssetRef<DestructionLevelData> data;
    if (!check.Read("levelData", data) || !data)
        check.Fail("levelData", "is not set: the loader has no level records to open a scene from");
}

void LevelLoader::OnEnable() {
    if (_loaded) return;
    _loaded = true;
    const DestructionLevelData* data = levelData.Get();
    if (!data || data->levels.empty()) {
        engine::Log::Error("LevelLoader on '{}': field 'levelData' holds no level", GetGameObject().Name());
        return;
    }
    engine::SceneManager::LoadScene(data->GetCurrentLevel().sceneNumberToLoad + 1);
}
