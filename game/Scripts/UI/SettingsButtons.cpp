/*
 * Forwards the wanted state of the settings screen to the current GameManager, looked up on each
 * call, and logs an error when there is none.
 */
#include "game/Scripts/UI/SettingsButtons.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/GameManager.h"

void SettingsButtons::Describe(engine::Fields<SettingsButtons>& f) {
    f.Method("ToggleSettingsScreen", &SettingsButtons::ToggleSettingsScreen);
}

void SettingsButtons::ToggleSettingsScreen(bool active) {
    if (GameManager* game = GameManager::instance.Get())
        game->ToggleSettingsScreen(active);
    else
        engine::Log::Error("SettingsButtons on '{}': the scene has no GameManager", GetGameObject().Name());
}
