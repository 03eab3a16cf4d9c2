/*
 * Registers the UI component classes, and the enum of level-flow actions, with the engine's
 * component registry under text names. Each Add call pairs a C++ type with a string, and the
 * single AddEnum call does the same for the enum's values. The function keeps no state of its own;
 * everything goes into the registry passed in. A new UI component needs its header included above
 * and an Add line in the function.
 */
#include "game/Scripts/UI/ReviewPopup.h"
#include "game/Scripts/UI/UIRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/UI/BonusEquipScreen.h"
#include "game/Scripts/UI/AmmoDisplay.h"
#include "game/Scripts/UI/BossPreviewStudio.h"
#include "game/Scripts/UI/BossesKilledDisplay.h"
#include "game/Scripts/UI/CashDisplay.h"
#include "game/Scripts/UI/CoinFlight.h"
#include "game/Scripts/UI/Crosshair.h"
#include "game/Scripts/UI/CutoutMask.h"
#include "game/Scripts/UI/DestructionEntry.h"
#include "game/Scripts/UI/GameStarter.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/Scripts/UI/HideUntilLevel.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/UI/JoystickVisual.h"
#include "game/Scripts/UI/LevelDisplay.h"
#include "game/Scripts/UI/LevelFlowButton.h"
#include "game/Scripts/UI/LevelUI.h"
#include "game/Scripts/UI/LoadingScreenManager.h"
#include "game/Scripts/UI/MinigameManager.h"
#include "game/Scripts/UI/MultiImageButton.h"
#include "game/Scripts/UI/PositionUIMarker.h"
#include "game/Scripts/UI/ReviveManager.h"
#include "game/Scripts/UI/RewardedAdButton.h"
#include "game/Scripts/UI/SettingsButtons.h"
#include "game/Scripts/UI/PlayerIcon.h"
#include "game/Scripts/UI/ShopButton.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/Scripts/UI/StartScreenReplacer.h"

void RegisterUIComponents(engine::ComponentRegistry& r) {
    // The string is separate from the type: renaming the class in C++ leaves the registered name
    // as it was until the string is changed too. Here each name equals its class name and appears
    // once.
    r.Add<DestructionEntry>("DestructionEntry");
    // Level flow screens and buttons
    using A = LevelFlowAction;
    // Each pair ties a text name to one enumerator, so an action added to LevelFlowAction has no
    // name in this table until a pair is added. The pairs go by name and not by number, so
    // reordering the enumerators does not disturb them.
    r.AddEnum<LevelFlowAction>({{"StartGame", A::StartGame},
                                {"EndLevel", A::EndLevel},
                                {"SkipLevel", A::SkipLevel},
                                {"WatchAdAndRevivePlayer", A::WatchAdAndRevivePlayer},
                                {"ShowBonusEquipScreen", A::ShowBonusEquipScreen},
                                {"OpenSettings", A::OpenSettings},
                                {"CloseSettings", A::CloseSettings},
                                {"LoadPVPScene", A::LoadPVPScene},
                                {"CollectReward", A::CollectReward}});
    r.Add<LoadingScreenManager>("LoadingScreenManager");
    r.Add<CutoutMask>("CutoutMask");
    r.Add<ShopItemIcon>("ShopItemIcon");
    r.Add<PlayerIcon>("PlayerIcon");
    r.Add<ReviveManager>("ReviveManager");
    r.Add<RewardedAdButton>("RewardedAdButton");
    r.Add<LevelFlowButton>("LevelFlowButton");

    // The joystick and the hero's hit points
    r.Add<Joystick>("Joystick");
    r.Add<JoystickVisual>("JoystickVisual");
    r.Add<HealthBillboardManager>("HealthBillboardManager");

    // Heads-up display and menu widgets
    r.Add<LevelUI>("LevelUI");
    r.Add<PositionUIMarker>("PositionUIMarker");
    r.Add<CashDisplay>("CashDisplay");
    r.Add<CoinFlight>("CoinFlight");
    r.Add<AmmoDisplay>("AmmoDisplay");
    r.Add<Crosshair>("Crosshair");
    r.Add<BossPreviewStudio>("BossPreviewStudio");
    r.Add<BossesKilledDisplay>("BossesKilledDisplay");
    r.Add<LevelDisplay>("LevelDisplay");
    r.Add<ShopButton>("ShopButton");
    r.Add<HideUntilLevel>("HideUntilLevel");
    r.Add<StartScreenReplacer>("StartScreenReplacer");
    r.Add<MultiImageButton>("MultiImageButton");
    r.Add<SettingsButtons>("SettingsButtons");
    r.Add<GameStarter>("GameStarter");
    r.Add<MinigameManager>("MinigameManager");
    r.Add<ReviewPopup>("ReviewPopup");
    r.Add<BonusEquipScreen>("BonusEquipScreen");
}
