/*
 * Runs the skin shop and the offer of hidden skins over one range of ids: ordinary skins take 0 to
 * SkinCount() - 1 and hidden ones follow. Start loads the owned ids, dresses the player and may
 * open the offer screen; OpenShop builds the grid and the showcase, and CloseShop removes both and
 * applies the choice to the player. The equipped id lives in the preferences, while _unlockedSkins
 * is the working list of owned ids that Own also writes to the store. Shop and offer share the one
 * showcase model.
 */
#include "game/Scripts/Managers/SkinShopManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Prefs.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/foundation/Currencies/CurrencyManager.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <algorithm>

using Vantora::CurrencyManager;
using Vantora::State;
using Vantora::StateManager;

void SkinShopManager::Describe(engine::Fields<SkinShopManager>& f) {
    f.Include<ShopManager>();
    f.Field("skinData", &SkinShopManager::skinData);
    f.Field("skinModel", &SkinShopManager::skinModel);
    f.Field("skinUnlockedCamera", &SkinShopManager::skinUnlockedCamera);
    f.Field("adButton", &SkinShopManager::adButton);
    f.Field("cashButton", &SkinShopManager::cashButton);
    f.Field("skinPrice", &SkinShopManager::skinPrice, 0);
    f.Field("skinPriceDisplay", &SkinShopManager::skinPriceDisplay);
    f.Field("limitedSkinScreen", &SkinShopManager::limitedSkinScreen);
    f.Method("OpenShop", &SkinShopManager::OpenShop);
    f.Method("CloseShop", &SkinShopManager::CloseShop);
    f.Method("BuySkin", &SkinShopManager::BuySkin);
    f.Method("WatchAdThenRewardSkin", &SkinShopManager::WatchAdThenRewardSkin);
    f.Method("WatchAdAndClaimHiddenSkin", &SkinShopManager::WatchAdAndClaimHiddenSkin);
    f.Method("CloseSkinUnlockedScreen", &SkinShopManager::CloseSkinUnlockedScreen);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

std::string SkinShopManager::HiddenSkinShownKey(int index) { return "HiddenSkin_" + std::to_string(index) + "_Shown"; }

int SkinShopManager::CurrentSkin() const {
    int id = engine::Prefs::GetInt(PREFS_CURRENT_SKIN, 0);
    const SkinData* data = skinData.Get();
    // A saved id that no record holds reads as 0, and so does every id while skinData is empty;
    // the stored value is left as it is.
    return data && data->ById(id) ? id : 0;
}

void SkinShopManager::SetCurrentSkin(int id) { engine::Prefs::SetInt(PREFS_CURRENT_SKIN, id); }

void SkinShopManager::Start() {
    const SkinData* data = skinData.Get();
    if (!data) {
        engine::Log::Error("SkinShopManager on '{}': field 'skinData' is empty", GetGameObject().Name());
        return;
    }
    _unlockedSkins = LoadOwned(PREFS_UNLOCKED_SKINS, data->TotalCount());
    if (engine::Text* price = skinPriceDisplay.Get()) price->SetText(std::to_string(skinPrice));
    // Found before ChangePlayerSkin is called, which does nothing without a player.
    _player = engine::FindObjectOfType<Player>();
    ChangePlayerSkin(CurrentSkin());
    RememberSun();
    UpdateButtons();
    // Kept for NewSkinOnNextLevel, which therefore answers for the level displayed when Start ran.
    _level = GameManager::DisplayedLevel();
    int offer = HiddenSkinOfferedAt(*data, _level);
    if (offer < 0) return;
    // Marked and saved before the screen opens, so the same offer does not come back if the game
    // ends while it is showing.
    engine::Prefs::SetInt(HiddenSkinShownKey(offer), 1);
    engine::Prefs::SetInt(PREFS_SKIN_TO_CLAIM, offer);
    engine::Prefs::Save();
    _skinToClaim = offer;
    ShowHiddenSkinUnlockedScreen();
}

// A skin is offered at exactly one level: an UnlockLevel of 4 matches level 5 and no later one.
// The first match not yet shown wins. The result is an index into hiddenSkins, not a skin id, or
// -1 for no offer.
int SkinShopManager::HiddenSkinOfferedAt(const SkinData& data, int level) {
    for (int i = 0; i < static_cast<int>(data.hiddenSkins.size()); ++i)
        if (level == data.hiddenSkins[static_cast<size_t>(i)].UnlockLevel + 1 &&
            engine::Prefs::GetInt(HiddenSkinShownKey(i), 0) == 0)
            return i;
    return -1;
}

// Looks one level ahead of HiddenSkinOfferedAt: an UnlockLevel of 4 gives true on level 4, because
// the offer comes on level 5. It does not test whether the offer was already shown.
bool SkinShopManager::NewSkinOnNextLevel() const {
    const SkinData* data = skinData.Get();
    if (!data) return false;
    return std::any_of(data->hiddenSkins.begin(), data->hiddenSkins.end(),
                       [&](const Skin& skin) { return skin.UnlockLevel == _level; });
}

// Looks at ordinary skins only, those won by ads or those sold for coins. UnlockRandomSkin depends
// on this answer, since its loop needs at least one such skin to end.
bool SkinShopManager::SkinAvailable(bool adSkin) const {
    const SkinData* data = skinData.Get();
    if (!data) return false;
    for (int k = 0; k < data->SkinCount(); ++k)
        if (data->skins[static_cast<size_t>(k)].unlockedViaAd == adSkin && !Owns(_unlockedSkins, k)) return true;
    return false;
}

void SkinShopManager::ChangePlayerSkin(int id) {
    const SkinData* data = skinData.Get();
    const Skin* skin = data ? data->ById(id) : nullptr;
    if (Player* player = _player.Get(); player && skin) player->ChangeSkin(*skin);
}

void SkinShopManager::UpdateButtons() {
    // Never made interactable again here: each scene load starts them afresh.
    if (engine::Button* ad = adButton.Get(); ad && !SkinAvailable(true)) ad->SetInteractable(false);
    // Holding exactly the price is enough: at a price of 100 the button stays usable with 100
    // coins and goes off with 99.
    if (engine::Button* cash = cashButton.Get(); cash && (!SkinAvailable(false) || CurrencyManager::Coins() < skinPrice))
        cash->SetInteractable(false);
}

void SkinShopManager::SpawnShowcase(int skinID) {
    // The old model goes first, even if the new id turns out to have no record, so at most one
    // showcase model is kept.
    DestroyShowcase();
    const SkinData* data = skinData.Get();
    const Skin* skin = data ? data->ById(skinID) : nullptr;
    if (!skinModel || !skin) return;
    engine::GameObject* model = engine::Instantiate(skinModel);
    if (!model) return;
    Player::SetGameLayerRecursive(*model, Vantora::GameLayers::kUICamera);
    _model = model;
    _modelMR = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (engine::SkinnedMeshRenderer* mr = _modelMR.Get()) {
        // A skin without a mesh keeps the one from the template, while a skin without a material
        // gets the default material.
        if (skin->Mesh) mr->SetSharedMesh(skin->Mesh.Shared());
        mr->SetSharedMaterial(skin->Material ? skin->Material : engine::SkinnedMeshRenderer::DefaultMaterial());
    }
}

void SkinShopManager::DestroyShowcase() {
    if (engine::GameObject* model = _model.Get()) engine::Destroy(model);
    _model = nullptr;
    _modelMR = nullptr;
}

void SkinShopManager::ShowHiddenSkinUnlockedScreen() {
    StateManager::SetState(State::None);
    Show(limitedSkinScreen, true);
    TurnSun(true);
    Show(skinUnlockedCamera, true);
    // Turns the index of the hidden skin into its id: with 10 ordinary skins, a _skinToClaim of 1
    // shows skin 11.
    if (const SkinData* data = skinData.Get()) SpawnShowcase(data->SkinCount() + _skinToClaim);
}

void SkinShopManager::WatchAdAndClaimHiddenSkin() {
    AfterRewardedAd([this] {
        if (_skinToClaim < 0) return;
        // Has to be set before the screen closes: CloseSkinUnlockedScreen shows an interstitial
        // when the skin was not claimed, which would otherwise follow straight after the rewarded
        // ad.
        _skinClaimed = true;
        CloseSkinUnlockedScreen();
        UnlockHiddenSkin(skinData->SkinCount() + _skinToClaim);
    });
}

void SkinShopManager::UnlockHiddenSkin(int skinID) {
    SetCurrentSkin(skinID);
    // The player is dressed at once, because no CloseShop follows the offer screen to do it.
    ChangePlayerSkin(skinID);
    Own(skinID);
    GAEventManager::ReportSkinUnlockedByAd();
    engine::Prefs::Save();
}

void SkinShopManager::CloseSkinUnlockedScreen() {
    Show(limitedSkinScreen, false);
    StateManager::SetState(State::PreGame);
    TurnSun(false);
    Show(skinUnlockedCamera, false);
    if (AdManager* ads = AdManager::instance.Get()) ads->ToggleBanner(true);
    DestroyShowcase();
    if (!_skinClaimed)
        if (AdManager* ads = AdManager::instance.Get()) ads->ShowInterstitial();
}

void SkinShopManager::OpenShop() {
    StateManager::SetState(State::SkinShop);
    SwapToShopView(true);
    SpawnShowcase(CurrentSkin());
    SpawnIcons();
}

// Expects an empty grid, as CloseShop leaves it: the slots start again at 0, while AddIcon appends
// to the icons already there.
void SkinShopManager::SpawnIcons() {
    const SkinData* data = skinData.Get();
    if (!data) return;
    int slot = 0;
    auto add = [&](int id, const Skin& skin) -> ShopItemIcon* {
        // The slot counts cells, not ids, so hidden skins that are left out make no gap: with 10
        // ordinary skins and only the hidden skin with id 12 owned, that one takes slot 10.
        ShopItemIcon* icon = AddIcon(slot++);
        if (icon) icon->SpawnSkin(id, skin, lockedMat, this);
        return icon;
    };
    for (int k = 0; k < data->SkinCount(); ++k) {
        const Skin& skin = data->skins[static_cast<size_t>(k)];
        ShopItemIcon* icon = add(k, skin);
        // What makes AddIcon fail, an unset field or an unsuitable template, holds for the other
        // cells too, so the loop stops here instead of logging the same error for each skin.
        if (!icon) return;
        if (skin.unlockedViaAd) icon->ShowAdIcon();
        if (Owns(_unlockedSkins, k)) icon->SetUnlocked();
    }
    for (int i = 0; i < static_cast<int>(data->hiddenSkins.size()); ++i) {
        int id = data->SkinCount() + i;
        if (!Owns(_unlockedSkins, id)) continue;
        if (ShopItemIcon* icon = add(id, data->hiddenSkins[static_cast<size_t>(i)])) icon->SetUnlocked();
    }
    // Comes last because IconById finds only cells already in the grid.
    if (ShopItemIcon* equipped = IconById(CurrentSkin())) equipped->Select(true);
}

void SkinShopManager::ItemSelected(int skinID) {
    for (const auto& icon : Icons())
        if (ShopItemIcon* i = icon.Get()) i->Deselect();
    // Only the stored id and the showcase change here; the player in the level keeps the old skin
    // until CloseShop.
    SetCurrentSkin(skinID);
    SpawnShowcase(skinID);
}

void SkinShopManager::BuySkin() {
    // The order matters: SpendCoins is reached only when a skin is left to win, so no coins are
    // taken for nothing, and its refusal ends the purchase.
    if (!SkinAvailable(false) || !CurrencyManager::SpendCoins(skinPrice)) return;
    UnlockRandomSkin(false);
    GAEventManager::ReportSkinUnlocked();
}

void SkinShopManager::WatchAdThenRewardSkin() {
    AfterRewardedAd([this] {
        // Tested when the ad pays, since UnlockRandomSkin must not be entered without a skin left
        // to draw.
        if (!SkinAvailable(true)) {
            engine::Log::Info("SkinShopManager: the ad's reward found no ad skin left to unlock; nothing unlocked");
            return;
        }
        UnlockRandomSkin(true);
        GAEventManager::ReportSkinUnlockedByAd();
    });
}

void SkinShopManager::UnlockRandomSkin(bool rewardedAdPlayed) {
    const SkinData& data = *skinData;
    int k = 0;
    // Draws again until it hits a skin of the wanted kind that is not owned. The caller must have
    // seen SkinAvailable return true for the same kind, or this loop would not end.
    do {
        k = engine::Random::Range(0, data.SkinCount());
    } while (Owns(_unlockedSkins, k) || data.skins[static_cast<size_t>(k)].unlockedViaAd != rewardedAdPlayed);
    Own(k);
    if (ShopItemIcon* icon = IconById(k)) {
        icon->SetUnlocked();
        icon->Select(false);
        StartScrollTo(*icon);
    } else {
        SetCurrentSkin(k);  // won with the grid closed: equipped all the same
    }
    // Runs after Own, and after the coins are spent in a purchase, so winning the last skin of a
    // kind or falling below the price turns the button off.
    UpdateButtons();
}

void SkinShopManager::Own(int id) {
    _unlockedSkins.push_back(id);
    // The whole list is written each time, so the store matches the memory. Ids that LoadOwned
    // skipped are therefore gone from the store after the first new skin.
    Vantora::PlayerPrefsX::SetIntArray(PREFS_UNLOCKED_SKINS, _unlockedSkins);
}

void SkinShopManager::CloseShop() {
    StateManager::SetState(State::PreGame);
    SwapToShopView(false);
    // Dresses the player in whatever was selected or won while the shop was open.
    ChangePlayerSkin(CurrentSkin());
    DestroyShowcase();
    // Leaves the grid empty for the next OpenShop and also ends a scroll still under way, which
    // stops once its icon is gone.
    DestroyIcons();
}
