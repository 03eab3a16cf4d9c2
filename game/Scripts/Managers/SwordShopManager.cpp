/*
 * Keeps sword ownership, the equipped id and the pickups' progress in Prefs, and runs the shop and
 * the after-win sword screen from them. The stored index names both the sword the next pickup
 * shows and the last one the shop's draw can reach. Taking or passing the offered sword moves it
 * on by one, and both routes end on the win screen. A choice in the shop changes the saved id and
 * the display model; the hero follows at CloseShop, which reads that id back.
 */
#include "game/Scripts/Managers/SwordShopManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <algorithm>

using Vantora::State;
using Vantora::StateManager;

void SwordShopManager::Describe(engine::Fields<SwordShopManager>& f) {
    f.Include<ShopManager>();
    f.Field("swordData", &SwordShopManager::swordData);
    f.Field("winScreen", &SwordShopManager::winScreen);
    f.Field("swordScreen", &SwordShopManager::swordScreen);
    f.Field("swordScreenCamera", &SwordShopManager::swordScreenCamera);
    f.Field("swordPivot", &SwordShopManager::swordPivot);
    f.Field("swordTurnSpeed", &SwordShopManager::swordTurnSpeed, 90.0f);
    f.Field("button", &SwordShopManager::button);
    f.Field("lightsaberButton", &SwordShopManager::lightsaberButton);
    f.Method("OpenShop", &SwordShopManager::OpenShop);
    f.Method("CloseShop", &SwordShopManager::CloseShop);
    f.Method("WatchAdThenRewardSword", &SwordShopManager::WatchAdThenRewardSword);
    f.Method("WatchAdThenEquipLightsaber", &SwordShopManager::WatchAdThenEquipLightsaber);
    f.Method("WatchAdThenUnlockSword", &SwordShopManager::WatchAdThenUnlockSword);
    f.Method("SkipSwordUnlock", &SwordShopManager::SkipSwordUnlock);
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

// A fresh save starts at 1, so pickups begin with the second sword; sword 0 is the one
// EquippedSword falls back to.
int SwordShopManager::SwordIndex() { return engine::Prefs::GetInt(PREFS_SWORD_INDEX, 1); }

void SwordShopManager::SetSwordIndex(int index) { engine::Prefs::SetInt(PREFS_SWORD_INDEX, index); }

// Reads 0 without sword data, which makes the id checks against it fail before the data is
// touched.
int SwordShopManager::SwordCount() const {
    const SwordData* data = swordData.Get();
    return data ? static_cast<int>(data->swords.size()) : 0;
}

// With 5 swords a stored 7 reads as 5 and a stored -2 as 0. The upper end is the count, not the
// last id, so callers must test for it before indexing.
int SwordShopManager::NextSwordIndex() const { return std::clamp(SwordIndex(), 0, SwordCount()); }

// With 5 swords a saved 5 reads as 0. An empty list gives 0 as well, so the result doesn't prove
// that a sword exists.
int SwordShopManager::EquippedSword() const {
    int id = engine::Prefs::GetInt(PREFS_EQUIPPED_SWORD, 0);
    return id >= 0 && id < SwordCount() ? id : 0;
}

std::string SwordShopManager::SwordName(int id) const {
    const SwordData* data = swordData.Get();
    if (!data || id < 0 || id >= SwordCount() || !data->swords[static_cast<size_t>(id)]) return {};
    return data->swords[static_cast<size_t>(id)]->Name();
}

engine::TemplateRef SwordShopManager::GetSword() const {
    const SwordData* data = swordData.Get();
    int index = NextSwordIndex();
    if (!data || index >= SwordCount()) return {};
    return data->swords[static_cast<size_t>(index)];
}

// Ownership must be loaded before UpdateButton tests it, and the hero found before EquipOnHero,
// which does nothing without one.
void SwordShopManager::Start() {
    _unlockedSwords = LoadOwned(PREFS_UNLOCKED_SWORDS, SwordCount());
    _player = engine::FindObjectOfType<Player>();
    EquipOnHero();
    RememberSun();
    UpdateButton();
}

// Turns the stand only while it has a reward model: at 90 degrees per second, a frame of 0.02 s
// adds 1.8 degrees. The step multiplies from the left; from the right it would turn about the
// pivot's own axis.
void SwordShopManager::Update() {
    // About the world's up, whatever the stand's own tilt.
    if (engine::Transform* pivot = swordPivot.Get(); pivot && _unlockedSword)
        pivot->SetRotation(engine::Quaternion::Euler({0.0f, swordTurnSpeed * engine::Time::deltaTime, 0.0f}) *
                           pivot->Rotation());
}

void SwordShopManager::EquipOnHero() {
    std::string name = SwordName(EquippedSword());
    if (Player* player = _player.Get(); player && !name.empty()) player->ChangeSword(name);
}

// With 5 swords, a stored index of 3 checks ids 0 to 3 and a stored 8 checks 0 to 4. An empty list
// gives last = -1, so the loop doesn't run and the answer is false.
bool SwordShopManager::SwordAvailable() const {
    // Up to the next pickup's sword, which is within the draw; never past the list.
    int last = std::min(SwordIndex(), SwordCount() - 1);
    for (int id = 0; id <= last; ++id)
        if (!Owns(_unlockedSwords, id)) return true;
    return false;
}

// Switches the button off and never on, so it can be called after every change in ownership.
void SwordShopManager::UpdateButton() {
    if (engine::Button* b = button.Get(); b && !SwordAvailable()) b->SetInteractable(false);
}

// The old model goes first, so an id out of range leaves the display empty instead of showing the
// previous sword.
void SwordShopManager::SpawnShowcase(int id) {
    if (engine::GameObject* model = _model.Get()) engine::Destroy(model);
    _model = nullptr;
    const SwordData* data = swordData.Get();
    if (!data || id < 0 || id >= SwordCount()) return;
    _model = engine::Instantiate(data->swords[static_cast<size_t>(id)]);
}

void SwordShopManager::OpenShop() {
    StateManager::SetState(State::SwordShop);
    SwapToShopView(true);
    SpawnShowcase(EquippedSword());
    SpawnIcons();
}

void SwordShopManager::SpawnIcons() {
    const SwordData* data = swordData.Get();
    if (!data) return;
    for (int id = 0; id < SwordCount(); ++id) {
        ShopItemIcon* icon = AddIcon(id);
        if (!icon) return;
        icon->SpawnModel(id, data->swords[static_cast<size_t>(id)], lockedMat, this);
        if (id < SwordIndex()) icon->ShowAdIcon();
        if (Owns(_unlockedSwords, id)) icon->SetUnlocked();
    }
    if (ShopItemIcon* equipped = IconById(EquippedSword())) equipped->Select(true);
}

void SwordShopManager::ItemSelected(int swordID) {
    for (const auto& icon : Icons())
        if (ShopItemIcon* i = icon.Get()) i->Deselect();
    engine::Prefs::SetInt(PREFS_EQUIPPED_SWORD, swordID);
    SpawnShowcase(swordID);
}

void SwordShopManager::WatchAdThenRewardSword() {
    AfterRewardedAd([this] {
        // Checked when the reward arrives: with nothing left to win, the draw in UnlockRandomSword
        // would never end.
        if (!SwordAvailable()) {
            engine::Log::Info("SwordShopManager: the ad's reward found no sword left to unlock; nothing unlocked");
            return;
        }
        UnlockRandomSword();
    });
}

// Redraws until it hits an unowned id, so SwordAvailable must hold before the call. With a stored
// index of 2 and swords 0 and 1 owned, last is 2 and only a draw of 2 ends the loop.
void SwordShopManager::UnlockRandomSword() {
    int last = std::min(SwordIndex(), SwordCount() - 1);
    int b = 0;
    do {
        b = engine::Random::Range(0, last + 1);
    } while (Owns(_unlockedSwords, b));
    Own(b);
    if (ShopItemIcon* icon = IconById(b)) {
        icon->SetUnlocked();
        icon->Select(false);
        StartScrollTo(*icon);
    } else {
        engine::Prefs::SetInt(PREFS_EQUIPPED_SWORD, b);  // won with the grid closed: equipped all the same
    }
    UpdateButton();
}

void SwordShopManager::Own(int id) {
    _unlockedSwords.push_back(id);
    Vantora::PlayerPrefsX::SetIntArray(PREFS_UNLOCKED_SWORDS, _unlockedSwords);
}

void SwordShopManager::CloseShop() {
    StateManager::SetState(State::PreGame);
    SwapToShopView(false);
    EquipOnHero();
    if (engine::GameObject* model = _model.Get()) engine::Destroy(model);
    _model = nullptr;
    DestroyIcons();
}

// With 5 swords and a stored index of 5 nothing is left to show, so the win screen comes up even
// with the collected flag set.
void SwordShopManager::ShowSwordScreenIfAvailable() {
    // Without sword data there is no telling what is left; the collected flag alone decides.
    bool everyOffered = swordData && NextSwordIndex() >= SwordCount();
    if (SwordCollected() && !everyOffered)
        ShowSwordScreen();
    else
        ShowWinScreen();
}

// The sword screen's camera takes the whole view: the gameplay camera is off meanwhile, so nothing it shows
// (the finish line's sign) lies over the sword.
void SwordShopManager::ShowGameplayCamera(bool show) {
    if (CameraController* camera = CameraController::instance.Get()) camera->GetGameObject().SetActive(show);
}

void SwordShopManager::ShowSwordScreen() {
    Show(swordScreen, true);
    Show(swordScreenCamera, true);
    ShowGameplayCamera(false);
    Show(winScreen, false);
    if (engine::GameObject* old = _unlockedSword.Get()) engine::Destroy(old);
    engine::TemplateRef offered = GetSword();
    // The screen stays up with an empty stand; claiming and skipping both still lead to the win
    // screen.
    if (!offered) return;
    engine::GameObject* sword = engine::Instantiate(offered, swordPivot.Get());
    if (!sword) return;
    sword->GetTransform().SetLocalPosition(engine::Vector3::zero);
    _unlockedSword = sword;
}

void SwordShopManager::ShowWinScreen() {
    Show(winScreen, true);
    Show(swordScreen, false);
    // Has to come before the sword camera is switched off, since its active state tells whether
    // ShowSwordScreen turned the gameplay camera off. When a win goes straight to this screen, the
    // gameplay camera is left as it is.
    if (engine::GameObject* camera = swordScreenCamera.Get(); camera && camera->ActiveSelf()) ShowGameplayCamera(true);
    Show(swordScreenCamera, false);
    if (engine::GameObject* sword = _unlockedSword.Get()) engine::Destroy(sword);
    _unlockedSword = nullptr;
    // The unlock bar fills once per won level, as the win screen first shows.
    if (ExecutionUnlockManager* unlocks = ExecutionUnlockManager::instance.Get()) unlocks->UpdateExecutionProgress();
}

void SwordShopManager::WatchAdThenUnlockSword() {
    AfterRewardedAd([this] {
        // Read when the reward arrives, not at the button press. At a stored 2 this equips and
        // owns sword 2, then stores 3.
        int offered = NextSwordIndex();
        if (offered >= SwordCount()) {
            engine::Log::Info("SwordShopManager: the ad's reward found no sword on offer; nothing unlocked");
            ShowWinScreen();
            return;
        }
        // A sword the shop's draw already gave is named again: the list is only ever tested for membership.
        engine::Prefs::SetInt(PREFS_EQUIPPED_SWORD, offered);
        Own(offered);
        SetSwordIndex(offered + 1);
        ShowWinScreen();
    });
}

void SwordShopManager::SkipSwordUnlock() {
    int offered = NextSwordIndex();
    // Passing the last of 5 swords moves the index from 4 to 5, after which nothing is offered; a
    // further call leaves it there.
    if (offered < SwordCount()) SetSwordIndex(offered + 1);
    ShowWinScreen();
}

void SwordShopManager::WatchAdThenEquipLightsaber() {
    Show(lightsaberButton, false);
    // The saved equipped id is left alone, so the next EquipOnHero brings the saved sword back.
    if (Player* player = _player ? _player.Get() : engine::FindObjectOfType<Player>()) player->ChangeSword(kLightsaber);
    if (ExecutionUnlockManager* unlocks = ExecutionUnlockManager::instance.Get()) unlocks->UsingLightsaber = true;
}
