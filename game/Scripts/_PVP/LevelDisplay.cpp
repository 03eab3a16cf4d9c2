/*
 * Writes the current level number into its own object's text at Awake; without a Text component it
 * does nothing.
 */
#include "game/Scripts/_PVP/LevelDisplay.h"

#include "engine/ui/Text.h"
#include "game/foundation/UI/LevelManager.h"

#include <string>

namespace Duel {

void LevelDisplay::Awake() {
    if (engine::Text* text = GetComponent<engine::Text>())
        text->SetText("LEVEL " + std::to_string(Vantora::UI::LevelManager::CurrentLevel()));
}

}  // namespace Duel
