/*
 * Compares the displayed level with unlockLevel once at start and switches the button to its
 * locked look if the level is too low.
 */
#include "game/Scripts/UI/ShopButton.h"

#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/GameManager.h"

#include <string>

void ShopButton::Describe(engine::Fields<ShopButton>& f) {
    f.Field("unlockLevel", &ShopButton::unlockLevel, 0);
    f.Field("overlay", &ShopButton::overlay);
    f.Field("levelDisplay", &ShopButton::levelDisplay);
    f.Field("label", &ShopButton::label);
}

void ShopButton::Start() {
    SetUp();
}

void ShopButton::SetUp() {
    // Reaching the level is enough: with unlockLevel 5, level 5 returns here and level 4 shows
    // "LEVEL 5".
    if (GameManager::DisplayedLevel() >= unlockLevel) return;
    if (engine::GameObject* lock = overlay.Get()) lock->SetActive(true);
    if (engine::GameObject* own = label.Get()) own->SetActive(false);
    if (engine::Text* text = levelDisplay.Get()) text->SetText("LEVEL " + std::to_string(unlockLevel));
}
