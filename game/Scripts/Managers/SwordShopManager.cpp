#include "game/Scripts/Managers/SwordShopManager.h"

#include "engine/prefs/Prefs.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

bool SwordShopManager::SwordCollected() {
    return engine::Prefs::GetInt(PREFS_SWORD_COLLECTED, 0) == 1;
}

void SwordShopManager::SetSwordCollected(bool collected) {
    engine::Prefs::SetInt(PREFS_SWORD_COLLECTED, collected ? 1 : 0);
}

void SwordShopManager::ShowSwordScreenIfAvailable() {
    bool sword = SwordCollected();
    Show(swordScreen, sword);
    Show(swordScreenCamera, sword);
    Show(winScreen, !sword);
}
