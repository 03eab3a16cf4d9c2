/*
 * Hands newStartScreen to the GameManager once, at start; if either is missing, it logs an error
 * and the current start screen stays.
 */
#include "game/Scripts/UI/StartScreenReplacer.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/GameManager.h"

void StartScreenReplacer::Describe(engine::Fields<StartScreenReplacer>& f) {
    f.Field("newStartScreen", &StartScreenReplacer::newStartScreen);
}

void StartScreenReplacer::Start() {
    GameManager* game = GameManager::instance.Get();
    if (!game) {
        engine::Log::Error("StartScreenReplacer on '{}': the scene has no GameManager",
                           GetGameObject().Name());
        return;
    }
    // Checked before the call, so an empty template never reaches ReplaceStartScreen.
    if (!newStartScreen) {
        engine::Log::Error("StartScreenReplacer on '{}': newStartScreen is not set", GetGameObject().Name());
        return;
    }
    game->ReplaceStartScreen(newStartScreen);
}
