/*
 * Passes the buttons' request on to the GameManager, looked up at each call, and logs an error
 * without one.
 */
#include "game/Scripts/UI/SettingsButtons.h"

#include "engine/core/Log.h"
#include "game/Scripts/Managers/GameManager.h"

void SettingsButtons::ToggleSettingsScreen(bool active) {
    if (GameManager* game = GameManager::instance.Get())
        game->ToggleSettingsScreen(active);
    else
        engine::Log::Error("SettingsButtons on '{}': the scene has no GameManager", GetGameObject().Name());
}
