/*
 * Start() settles the low-level case at once and otherwise leaves the choice to a routine that
 * waits for the remote configuration. Both paths compare against _currentLevel, which is read once
 * in Start().
 */
#include "game/Scripts/_PVP/PVPManager.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/_PVP/GameManager.h"
#include "game/Scripts/_PVP/PVPButton.h"

#include <stdexcept>

void PVPManager::Describe(engine::Fields<PVPManager>& f) {
    f.Field("hideUntilLevel", &PVPManager::hideUntilLevel, 0);
    f.Field("PVPButton", &PVPManager::PVPButton);
    f.Field("PVPCutout", &PVPManager::PVPCutout);
    f.Field("virtualControls", &PVPManager::virtualControls);
}

void PVPManager::Start() {
    _currentLevel = static_cast<float>(::GameManager::DisplayedLevel());
    // Below hideUntilLevel the routine never starts, so the remote value cannot bring the button
    // back.
    if (_currentLevel < static_cast<float>(hideUntilLevel)) {
        if (ShopButton* button = PVPButton.Get()) button->GetGameObject().SetActive(false);
        return;
    }
    StartRoutine(FollowRemoteConfig());
}

engine::Routine PVPManager::FollowRemoteConfig() {
    co_await engine::Until([] { return GAEventManager::RemoteConfigsReady(); });
    co_await engine::NextFrame();
    int dpvp = 0;
    try {
        dpvp = GAEventManager::GetRemoteConfig(::PVPButton::kRemoteKey);
    } catch (const std::runtime_error& e) {
        engine::Log::Warning("PVPManager: {}", e.what());
        // An unreadable value leaves the button, the cutout and the controls untouched.
        co_return;
    }
    ShopButton* button = PVPButton.Get();
    if (!button) co_return;
    if (dpvp == 0) {
        button->GetGameObject().SetActive(false);
        co_return;
    }
    button->GetGameObject().SetActive(true);
    // A button hidden in the scene has not run its own set-up yet: the unlock level is the one "dpvp" gives.
    int unlockLevel = ::PVPButton::UnlockLevelFor(dpvp);
    // Showing and highlighting are separate: with "dpvp" 1 at level 7 the button is visible but
    // not highlighted, since the unlock level is 8. With 2 the limit is 3, so level 7 highlights
    // it until the played preference is no longer 0.
    if (_currentLevel >= static_cast<float>(unlockLevel) && engine::Prefs::GetInt(Duel::GameManager::PREFS_PVP_PLAYED, 0) == 0) {
        if (engine::GameObject* cutout = PVPCutout.Get()) cutout->SetActive(true);
        if (engine::GameObject* controls = virtualControls.Get()) controls->SetActive(false);
    }
}
