/*
 * Binds each manager component type to a string name in the engine's registry, along with the
 * names of two enums, the vibration kinds and the upgrade types. It is one function of plain calls
 * that keeps no state of its own, so a new manager here needs its include and one more line in the
 * matching group.
 */
#include "game/Scripts/Managers/ManagersRegistry.h"

#include "engine/audio/HapticKind.h"
#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/AdRevenueReporter.h"
#include "game/Scripts/Managers/AttributionManager.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/InternetConnectionChecker.h"
#include "game/Scripts/Managers/LevelSpawner.h"
#include "game/Scripts/Managers/LoadingScene.h"
#include "game/Scripts/Managers/MultiplierManager.h"
#include "game/Scripts/Managers/OfflineEarningsManager.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Managers/SettingsManager.h"
#include "game/Scripts/Managers/SkinShopManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"

// The names are string literals equal to the C++ type names, so renaming a class does not rename
// its entry; the two have to be kept in step by hand.
void RegisterManagerComponents(engine::ComponentRegistry& r) {
    // Level flow, start-up and ads
    r.Add<GameManager>("GameManager");
    r.Add<RescueManager>("RescueManager");
    r.Add<LevelSpawner>("LevelSpawner");
    r.Add<LoadingScene>("LoadingScene");
    r.Add<AdManager>("AdManager");
    r.Add<AdRevenueReporter>("AdRevenueReporter");
    r.Add<AttributionManager>("AttributionManager");
    r.Add<InternetConnectionChecker>("InternetConnectionChecker");
    r.Add<ReviewPromptManager>("ReviewPromptManager");

    // Cues and settings
    // The engine's audio module registers nothing of its own yet; its vibration kinds are named here.
    if (!r.FindEnum(typeid(engine::HapticKind))) {
        using H = engine::HapticKind;
        // The lookup by type above skips this block when the kinds are already registered, so
        // another module may name them first. A kind added to the engine's enum gets no name until
        // it is listed here.
        r.AddEnum<H>({{"Selection", H::Selection},
                      {"Success", H::Success},
                      {"Warning", H::Warning},
                      {"Failure", H::Failure},
                      {"LightImpact", H::LightImpact},
                      {"MediumImpact", H::MediumImpact},
                      {"HeavyImpact", H::HeavyImpact},
                      {"RigidImpact", H::RigidImpact},
                      {"SoftImpact", H::SoftImpact}});
    }
    r.Add<SFXManager>("SFXManager");
    // Its four cue fields are of the HapticKind type named just above.
    r.Add<HapticPlayer>("HapticPlayer");
    r.Add<SettingsManager>("SettingsManager");

    // Shops, upgrades and rewards
    r.Add<UpgradeManager>("UpgradeManager");
    r.Add<SwordShopManager>("SwordShopManager");
    r.Add<SkinShopManager>("SkinShopManager");
    r.Add<ExecutionUnlockManager>("ExecutionUnlockManager");
    r.Add<MultiplierManager>("MultiplierManager");
    r.Add<OfflineEarningsManager>("OfflineEarningsManager");
    using U = UpgradeType;
    // Unlike the vibration kinds, this enum is added without a lookup first, so this function is
    // the place that names it.
    r.AddEnum<UpgradeType>({{"HP", U::HP},
                            {"AMMO", U::AMMO},
                            {"SPEED", U::SPEED},
                            {"MONEY_DROP", U::MONEY_DROP},
                            {"PISTOLS", U::PISTOLS},
                            {"OFFLINE_EARNINGS", U::OFFLINE_EARNINGS}});
}
