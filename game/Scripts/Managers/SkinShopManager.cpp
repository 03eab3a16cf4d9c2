#include "game/Scripts/Managers/SkinShopManager.h"

#include "engine/data/Fields.h"
#include "game/Scripts/Managers/GameManager.h"

#include <algorithm>

void SkinShopManager::Describe(engine::Fields<SkinShopManager>& f) {
    f.Field("skinData", &SkinShopManager::skinData);
}

void SkinShopManager::Awake() {
    _level = GameManager::DisplayedLevel();
}

bool SkinShopManager::NewSkinOnNextLevel() const {
    const SkinData* data = skinData.Get();
    if (!data) return false;
    return std::any_of(data->hiddenSkins.begin(), data->hiddenSkins.end(),
                       [&](const Skin& skin) { return skin.UnlockLevel == _level; });
}
