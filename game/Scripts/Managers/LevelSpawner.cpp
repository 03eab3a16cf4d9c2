/*
 * Awake asks the level data for the current template, instantiates it and starts a routine that
 * hands over to GameManager a frame later. A Boss level is checked for its required parts on the
 * way, but the check only logs, and the level starts regardless. Without level data nothing is
 * created and no set-up is scheduled.
 */
#include "game/Scripts/Managers/LevelSpawner.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Entities/BossModelSpawner.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Utilities/WaypointGizmos.h"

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
    // Kept in a field because InitLevelNextFrame reads it after Awake has returned.
    _isTutorial = isTutorial;
    _level = engine::Instantiate(level);  // at the template's own pose, without a parent
    if (engine::GameObject* made = _level.Get()) {
        std::string missing = MissingBossParts(*made);
        if (!missing.empty()) engine::Log::Error("Level '{}': a Boss level needs {}", level.Path(), missing);
    }
    StartRoutine(InitLevelNextFrame());
}

engine::Routine LevelSpawner::InitLevelNextFrame() {
    co_await engine::NextFrame();
    if (GameManager* game = GameManager::instance.Get())
        game->InitLevel(_isTutorial);
    else
        engine::Log::Error("LevelSpawner: the scene has no GameManager to start the level");
}

std::string LevelSpawner::MissingBossParts(const engine::GameObject& level) {
    LevelSettings* settings = level.GetComponent<LevelSettings>();
    // A level without settings, or of another type, needs no boss parts and yields the empty
    // string.
    if (!settings || settings->LevelType != ::LevelType::Boss) return {};
    bool route = false;
    // One chain flagged for the boss is enough, however many others the level has.
    for (WaypointGizmos* r : level.GetComponentsInChildren<WaypointGizmos>(true)) route = route || r->UsedByBoss;
    bool display = level.GetComponentInChildren<BossModelSpawner>(true) != nullptr;
    if (!route && !display) return "a waypoint chain with 'UsedByBoss' set and a BossModelSpawner";
    if (!route) return "a waypoint chain with 'UsedByBoss' set";
    if (!display) return "a BossModelSpawner";
    return {};
}
