#include "game/Scripts/Managers/SwordShopManager.h"

#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"

void SwordShopManager::Describe(engine::Fields<SwordShopManager>& f) {
    f.Field("swordData", &SwordShopManager::swordData);
    f.Field("winScreen", &SwordShopManager::winScreen);
    f.Field("swordScreen", &SwordShopManager::swordScreen);
    f.Field("swordScreenCamera", &SwordShopManager::swordScreenCamera);
}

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

int SwordShopManager::SwordIndex() { return engine::Prefs::GetInt(PREFS_SWORD_INDEX, 1); }

void SwordShopManager::SetSwordIndex(int index) { engine::Prefs::SetInt(PREFS_SWORD_INDEX, index); }

engine::TemplateRef SwordShopManager::GetSword() const {
    const SwordData* data = swordData.Get();
    int index = SwordIndex();
    if (!data || index < 0 || index >= static_cast<int>(data->swords.size())) return {};
    return data->swords[static_cast<size_t>(index)];
}

void SwordShopManager::ShowSwordScreenIfAvailable() {
    bool sword = SwordCollected();
    Show(swordScreen, sword);
    Show(swordScreenCamera, sword);
    Show(winScreen, !sword);
}
