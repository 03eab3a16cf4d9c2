#include "game/Scripts/DestructionLevels/LevelLoader.h"

#include "game/Scripts/Data/DestructionLevelData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"

void LevelLoader::Describe(engine::Fields<LevelLoader>& f) { f.Field("levelData", &LevelLoader::levelData); }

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
