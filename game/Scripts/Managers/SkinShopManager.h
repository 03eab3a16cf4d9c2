#pragma once
// The hero's looks. Ordinary skins are won at random within their kind: one button buys a cash skin at
// skinPrice, the other gives an ad skin for a rewarded ad; a tap on an owned cell equips it, and the hero
// wears the equipped skin from every scene start and from the shop's close. Hidden skins stay out of the
// shop until owned: each is offered once, on its own screen, when the level after its unlock level
// starts; claiming takes a rewarded ad, declining shows an interstitial. One lives in the main scene.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Managers/ShopManager.h"

#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Button;
class SkinnedMeshRenderer;
class Text;
}  // namespace engine

class Player;

class SkinShopManager : public ShopManager {
  public:
    static constexpr const char* PREFS_CURRENT_SKIN = "CurrentSkin";
    static constexpr const char* PREFS_UNLOCKED_SKINS = "UnlockedSkins";
    static constexpr const char* PREFS_SKIN_TO_CLAIM = "SkinToClaim";

    engine::AssetRef<SkinData> skinData;
    engine::TemplateRef skinModel;  // the large character of the shop and of the offer screen
    engine::Ref<engine::GameObject> skinUnlockedCamera;
    engine::Ref<engine::Button> adButton;
    engine::Ref<engine::Button> cashButton;
    int skinPrice = 0;
    engine::Ref<engine::Text> skinPriceDisplay;
    engine::Ref<engine::GameObject> limitedSkinScreen;

    static void Describe(engine::Fields<SkinShopManager>& f);

    void Start() override;

    // "HiddenSkin_" + i + "_Shown".
    static std::string HiddenSkinShownKey(int index);
    // The equipped skin id; a saved id no record knows reads as 0.
    int CurrentSkin() const;
    void SetCurrentSkin(int id);
    const std::vector<int>& UnlockedSkins() const { return _unlockedSkins; }

    void OpenShop();
    void CloseShop();
    void BuySkin();
    void WatchAdThenRewardSkin();
    void WatchAdAndClaimHiddenSkin();
    void CloseSkinUnlockedScreen();
    void ItemSelected(int skinID) override;

    // Some hidden skin unlocks on the displayed level this scene started with: the next scene start
    // offers it, so the level end shows no interstitial.
    bool NewSkinOnNextLevel() const;
    // The first hidden skin not offered yet whose unlock level is the one before `level`; -1 when none.
    static int HiddenSkinOfferedAt(const SkinData& data, int level);
    // Some ordinary skin of that kind is not owned yet.
    bool SkinAvailable(bool adSkin) const;
    engine::GameObject* ShowcaseModel() const { return _model.Get(); }

  private:
    void ChangePlayerSkin(int id);
    void UnlockRandomSkin(bool rewardedAdPlayed);
    void UnlockHiddenSkin(int skinID);
    void UpdateButtons();
    void ShowHiddenSkinUnlockedScreen();
    void SpawnShowcase(int skinID);
    void DestroyShowcase();
    void SpawnIcons();
    void Own(int id);

    std::vector<int> _unlockedSkins;
    engine::Ref<engine::GameObject> _model;
    engine::Ref<engine::SkinnedMeshRenderer> _modelMR;
    engine::Ref<Player> _player;
    bool _skinClaimed = false;
    int _skinToClaim = -1;
    int _level = 0;
};
