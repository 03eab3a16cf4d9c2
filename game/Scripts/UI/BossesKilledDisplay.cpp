/*
 * Writes the label once, in Awake, as the number of beaten bosses plus one; a count that changes
 * afterwards does not reach the text by itself.
 */
#include "game/Scripts/UI/BossesKilledDisplay.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/foundation/UI/LevelManager.h"

#include <string>

void BossesKilledDisplay::Describe(engine::Fields<BossesKilledDisplay>&) {}

void BossesKilledDisplay::Awake() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("BossesKilledDisplay on '{}': the object has no Text", GetGameObject().Name());
        return;
    }
    text->SetText("TARGET " + std::to_string(Vantora::UI::LevelManager::BossesKilled() + 1));
}
