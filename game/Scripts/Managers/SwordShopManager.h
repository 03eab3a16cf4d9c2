#pragma once
// The sword shop, as far as the level needs it: the swords in their order and the next one a level's
// pickup offers, the saved flag that this level's sword pickup was collected, and the choice between the
// sword reward screen and the win screen. The shop itself and the reward model arrive with the progression.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"
#include "game/Scripts/Data/SwordData.h"

namespace engine {
template <typename T>
class Fields;
}

class SwordShopManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_SWORD_COLLECTED = "SwordCollected";
    static constexpr const char* PREFS_SWORD_INDEX = "SwordIndex";

    engine::AssetRef<SwordData> swordData;

    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::GameObject> swordScreen;
    engine::Ref<engine::GameObject> swordScreenCamera;

    static void Describe(engine::Fields<SwordShopManager>& f);

    static bool SwordCollected();
    static void SetSwordCollected(bool collected);
    // The number of the next sword a level's pickup offers.
    static int SwordIndex();
    static void SetSwordIndex(int index);

    // The next sword a pickup offers; empty once every sword has been offered (or without sword data).
    engine::TemplateRef GetSword() const;

    // The sword screen when a sword was collected in the level, else the win screen.
    void ShowSwordScreenIfAvailable();
};
