#include "game/Scripts/Managers/LevelSpawner.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Managers/GameManager.h"

void LevelSpawner::Describe(engine::Fields<LevelSpawner>& f) {
    f.Field("levelData", &LevelSpawner::levelData);
}

void LevelSpawner::Awake() {
    const LevelData* data = levelData.Get();
    if (!data) {
        engine::Log::Error("LevelSpawner on '{}': field 'levelData' is not set; no level",
                           GetGameObject().Name());
        return;
    }
    auto [level, isTutorial] = data->GetCurrentLevel();
    _isTutorial = isTutorial;
    _level = engine::Instantiate(level);  // at the template's own pose, without a parent
    StartRoutine(InitLevelNextFrame());
}

engine::Routine LevelSpawner::InitLevelNextFrame() {
    co_await engine::NextFrame();
    if (GameManager* game = GameManager::instance.Get())
        game->InitLevel(_isTutorial);
    else
        engine::Log::Error("LevelSpawner: the scene has no GameManager to start the level");
}
