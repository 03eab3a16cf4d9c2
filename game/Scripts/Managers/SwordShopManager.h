#pragma once
// The sword shop, as far as the level's end needs it: the saved flag that this level's sword pickup was
// collected, and the choice between the sword reward screen and the win screen. The shop, the swords'
// order and the reward model arrive with the progression.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

class SwordShopManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_SWORD_COLLECTED = "SwordCollected";

    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::GameObject> swordScreen;
    engine::Ref<engine::GameObject> swordScreenCamera;

    static void Describe(engine::Fields<SwordShopManager>& f) {
        f.Field("winScreen", &SwordShopManager::winScreen);
        f.Field("swordScreen", &SwordShopManager::swordScreen);
        f.Field("swordScreenCamera", &SwordShopManager::swordScreenCamera);
    }

    static bool SwordCollected();
    static void SetSwordCollected(bool collected);

    // The sword screen when a sword was collected in the level, else the win screen.
    void ShowSwordScreenIfAvailable();
};
