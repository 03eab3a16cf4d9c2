#pragma once
// The hero's swords. Levels carry a pickup that offers the next sword in the shop's order; after the win
// the sword screen shows it turning, and the player keeps it for a rewarded ad or passes it (a passed
// sword stays within the shop's ad draw). The shop gives a random unowned sword up to the next pickup's
// for a rewarded ad, and a tap on an owned cell equips it; the hero carries the equipped sword from every
// scene start and from the shop's close. The lightsaber button lends the lightsaber for the current level.
// Once every sword has been offered, pickups are not placed and no sword screen follows a win.

#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"
#include "game/Scripts/Data/SwordData.h"
#include "game/Scripts/Managers/ShopManager.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Button;
}  // namespace engine

class Player;

class SwordShopManager : public ShopManager {
  public:
    static constexpr const char* PREFS_SWORD_COLLECTED = "SwordCollected";
    static constexpr const char* PREFS_SWORD_INDEX = "SwordIndex";
    static constexpr const char* PREFS_UNLOCKED_SWORDS = "UnlockedSwords";
    static constexpr const char* PREFS_EQUIPPED_SWORD = "EquippedSword";
    static constexpr const char* kLightsaber = "Lightsaber";

    engine::AssetRef<SwordData> swordData;

    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::GameObject> swordScreen;
    engine::Ref<engine::GameObject> swordScreenCamera;
    engine::Ref<engine::Transform> swordPivot;  // the reward model's parent, before the sword screen's camera
    float swordTurnSpeed = 90.0f;               // degrees per second
    engine::Ref<engine::Button> button;         // the shop's ad draw
    engine::Ref<engine::GameObject> lightsaberButton;

    static void Describe(engine::Fields<SwordShopManager>& f);

    void Start() override;
    void Update() override;

    static bool SwordCollected();
    static void SetSwordCollected(bool collected);
    // The stored number of the next sword a level's pickup offers.
    static int SwordIndex();
    static void SetSwordIndex(int index);
    // SwordIndex clamped to the swords there are: the count itself when every sword has been offered.
    int NextSwordIndex() const;
    int SwordCount() const;
    // The equipped sword's id; a saved id no record knows reads as 0.
    int EquippedSword() const;
    const std::vector<int>& UnlockedSwords() const { return _unlockedSwords; }

    // The next sword a pickup offers; empty once every sword has been offered (or without sword data).
    engine::TemplateRef GetSword() const;

    // The sword screen when a sword was collected in the level (and one is left to offer), else the win
    // screen.
    void ShowSwordScreenIfAvailable();
    void WatchAdThenUnlockSword();
    void SkipSwordUnlock();
    void WatchAdThenEquipLightsaber();

    void OpenShop();
    void CloseShop();
    void WatchAdThenRewardSword();
    void ItemSelected(int swordID) override;

    // Some sword up to the next pickup's is not owned.
    bool SwordAvailable() const;
    engine::GameObject* ShowcaseModel() const { return _model.Get(); }
    engine::GameObject* RewardModel() const { return _unlockedSword.Get(); }

  private:
    void ShowSwordScreen();
    void ShowWinScreen();
    void ShowGameplayCamera(bool show);
    void SpawnIcons();
    void UpdateButton();
    void UnlockRandomSword();
    void SpawnShowcase(int id);
    void EquipOnHero();
    void Own(int id);
    std::string SwordName(int id) const;

    std::vector<int> _unlockedSwords;
    engine::Ref<engine::GameObject> _model;
    engine::Ref<Player> _player;
    engine::Ref<engine::GameObject> _unlockedSword;
};
