/*
 * Writes the level number into the object's Text a single time, in Start, so a label already
 * started keeps its number.
 */
#include "game/Scripts/UI/LevelDisplay.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/GameManager.h"

#include <string>

void LevelDisplay::Describe(engine::Fields<LevelDisplay>& f) {
    f.Field("isElevator", &LevelDisplay::isElevator, false);
}

void LevelDisplay::Start() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("LevelDisplay on '{}': the object has no Text", GetGameObject().Name());
        return;
    }
    int level = GameManager::DisplayedLevel();
    // With a displayed level of 6, an elevator shows "7" and others "LEVEL 6".
    text->SetText(isElevator ? std::to_string(level + 1) : "LEVEL " + std::to_string(level));
}
