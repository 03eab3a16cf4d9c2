/*
 * Holds back the ShopButton set-up until the remote configuration is ready, because that set-up
 * needs the unlock level read from it.
 */
#include "game/Scripts/_PVP/PVPButton.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Managers/GAEventManager.h"

#include <stdexcept>

void PVPButton::Describe(engine::Fields<PVPButton>& f) { f.Include<ShopButton>(); }

void PVPButton::SetUp() { StartRoutine(WaitForRemoteConfig()); }

engine::Routine PVPButton::WaitForRemoteConfig() {
    co_await engine::Until([] { return GAEventManager::RemoteConfigsReady(); });
    try {
        unlockLevel = UnlockLevelFor(GAEventManager::GetRemoteConfig(kRemoteKey));
    } catch (const std::runtime_error& e) {
        engine::Log::Warning("PVPButton: {}", e.what());
        co_return;
    }
    // Must follow the unlockLevel assignment; after a failed read neither this nor _setUp = true
    // is reached.
    ShopButton::SetUp();
    _setUp = true;
}
