/*
 * Registers StartGame by name for a scene's button and forwards the call to the GameManager,
 * looked up at each press rather than cached.
 */
#include "game/Scripts/UI/GameStarter.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/GameManager.h"

void GameStarter::Describe(engine::Fields<GameStarter>& f) {
    f.Method("StartGame", &GameStarter::StartGame);
}

void GameStarter::StartGame() {
    if (GameManager* game = GameManager::instance.Get())
        game->StartGame();
    else
        engine::Log::Error("GameStarter on '{}': the scene has no GameManager", GetGameObject().Name());
}
