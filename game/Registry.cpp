#include "game/Registry.h"

#include "engine/audio/HapticKind.h"
#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Data/LevelData.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Data/SwordData.h"
#include "game/Scripts/Entities/AdvancedEnemy.h"
#include "game/Scripts/Entities/AlertCollider.h"
#include "game/Scripts/Entities/AttackCollider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/BossType.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/EnemySkin.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/EnemyWeapon.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Entities/RagdollPart.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"
#include "game/Scripts/Entities/WeaponType.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/LevelSpawner.h"
#include "game/Scripts/Managers/LoadingScene.h"
#include "game/Scripts/Managers/MultiplierManager.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Managers/SettingsManager.h"
#include "game/Scripts/Managers/SkinShopManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/BossMarker.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/CollectibleSword.h"
#include "game/Scripts/Objects/Container.h"
#include "game/Scripts/Objects/DroppedItem.h"
#include "game/Scripts/Objects/FinalPlatform.h"
#include "game/Scripts/Objects/JumpPad.h"
#include "game/Scripts/Objects/JumpTrigger.h"
#include "game/Scripts/Objects/LevelTransition.h"
#include "game/Scripts/Objects/SkinBones.h"
#include "game/Scripts/Objects/SpawnOnAwake.h"
#include "game/Scripts/Objects/SpeedBoost.h"
#include "game/Scripts/Objects/WalkableArea.h"
#include "game/Scripts/Objects/WeaponChanger.h"
#include "game/Scripts/Objects/ElectricWall.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Objects/Obstacle.h"
#include "game/Scripts/Objects/LevelType.h"
#include "game/Scripts/Entities/FlamethrowerEnemy.h"
#include "game/Scripts/Entities/FlamethrowerManager.h"
#include "game/Scripts/Entities/SniperEnemy.h"
#include "game/Scripts/Entities/StationaryEnemy.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Objects/Bullet.h"
#include "game/Scripts/Objects/DeathObstacle.h"
#include "game/Scripts/Objects/FallingBlock.h"
#include "game/Scripts/Objects/FallingBlockSpawner.h"
#include "game/Scripts/Objects/Flamethrower.h"
#include "game/Scripts/Objects/Grenade.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"
#include "game/Scripts/Objects/TrainManager.h"
#include "game/Scripts/UI/CutoutMask.h"
#include "game/Scripts/UI/HealthBillboardManager.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/UI/JoystickVisual.h"
#include "game/Scripts/UI/LevelFlowButton.h"
#include "game/Scripts/UI/LoadingScreenManager.h"
#include "game/Scripts/UI/MinigameManager.h"
#include "game/Scripts/UI/ReviveManager.h"
#include "game/Scripts/UI/BossesKilledDisplay.h"
#include "game/Scripts/UI/CashDisplay.h"
#include "game/Scripts/UI/GameStarter.h"
#include "game/Scripts/UI/HideUntilLevel.h"
#include "game/Scripts/UI/LevelDisplay.h"
#include "game/Scripts/UI/LevelUI.h"
#include "game/Scripts/UI/MultiImageButton.h"
#include "game/Scripts/UI/PositionUIMarker.h"
#include "game/Scripts/UI/SettingsButtons.h"
#include "game/Scripts/UI/ShopButton.h"
#include "game/Scripts/UI/StartScreenReplacer.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/CameraOverride.h"
#include "game/foundation/States/SetStateOnEnable.h"
#include "game/foundation/States/State.h"
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"
#include "game/foundation/UI/ActivateOnStatePanel.h"
#include "game/foundation/UI/PanelController.h"
#include "game/voxel/VoxelCollider.h"
#include "game/voxel/VoxelFragment.h"
#include "game/voxel/VoxelObject.h"
#include "game/voxel/VoxelStruct.h"

void RegisterGameComponents(engine::ComponentRegistry& r) {
    using Vantora::State;
    r.AddEnum<State>({{"Menu", State::Menu},
                      {"SwordShop", State::SwordShop},
                      {"Inventory", State::Inventory},
                      {"Settings", State::Settings},
                      {"PreGame", State::PreGame},
                      {"Game", State::Game},
                      {"Pause", State::Pause},
                      {"Revive", State::Revive},
                      {"EndGame", State::EndGame},
                      {"SkinShop", State::SkinShop},
                      {"None", State::None}});
    r.AddEnum<EnemySkin>({{"BUSINESSMAN", EnemySkin::BUSINESSMAN},
                          {"MASKED_CRIMINAL", EnemySkin::MASKED_CRIMINAL},
                          {"CLOWN_CRIMINAL", EnemySkin::CLOWN_CRIMINAL},
                          {"BANDANA_CRIMINAL", EnemySkin::BANDANA_CRIMINAL},
                          {"BEARDED_CRIMINAL", EnemySkin::BEARDED_CRIMINAL}});
    r.AddEnum<EnemyWeapon>({{"AK_47", EnemyWeapon::AK_47},
                            {"FLAMETHROWER", EnemyWeapon::FLAMETHROWER},
                            {"SINGLE_SWORD", EnemyWeapon::SINGLE_SWORD},
                            {"DUAL_SWORD", EnemyWeapon::DUAL_SWORD},
                            {"HAMMER", EnemyWeapon::HAMMER}});

    // Foundation
    r.Add<Vantora::SetStateOnEnable>("SetStateOnEnable");
    r.Add<Vantora::UI::PanelController>("PanelController");
    r.Add<Vantora::UI::ActivateOnStatePanel>("ActivateOnStatePanel");
    r.Add<Vantora::UI::ActivateOnMultipleStatesPanel>("ActivateOnMultipleStatesPanel");

    // Level flow, start-up and level set-up
    r.AddEnum<LevelType>({{"Execute", LevelType::Execute},
                          {"Combo", LevelType::Combo},
                          {"Boss", LevelType::Boss},
                          {"Rampage", LevelType::Rampage},
                          {"Defend", LevelType::Defend},
                          {"Color", LevelType::Color},
                          {"Rescue", LevelType::Rescue},
                          {"Runner", LevelType::Runner}});
    using A = LevelFlowAction;
    r.AddEnum<LevelFlowAction>({{"StartGame", A::StartGame},
                                {"EndLevel", A::EndLevel},
                                {"SkipLevel", A::SkipLevel},
                                {"WatchAdAndRevivePlayer", A::WatchAdAndRevivePlayer},
                                {"ShowBonusEquipScreen", A::ShowBonusEquipScreen},
                                {"OpenSettings", A::OpenSettings},
                                {"CloseSettings", A::CloseSettings},
                                {"LoadPVPScene", A::LoadPVPScene},
                                {"CollectReward", A::CollectReward}});
    r.Add<GameManager>("GameManager");
    r.Add<RescueManager>("RescueManager");
    r.Add<LevelSpawner>("LevelSpawner");
    r.Add<LevelSettings>("LevelSettings");
    r.Add<LoadingScene>("LoadingScene");
    r.Add<LoadingScreenManager>("LoadingScreenManager");
    r.Add<CutoutMask>("CutoutMask");
    r.Add<ReviveManager>("ReviveManager");
    r.Add<LevelFlowButton>("LevelFlowButton");
    r.Add<FinishLine>("FinishLine");

    // Level triggers, pads and pickups
    r.Add<CollectibleItem>("CollectibleItem");
    r.Add<DroppedItem>("DroppedItem");
    r.Add<CollectibleSword>("CollectibleSword");
    r.Add<FinalPlatform>("FinalPlatform");
    r.Add<LevelTransition>("LevelTransition");
    r.Add<JumpPad>("JumpPad");
    r.Add<SpeedBoost>("SpeedBoost");
    r.Add<WeaponChanger>("WeaponChanger");
    r.Add<BossMarker>("BossMarker");
    r.Add<WalkableArea>("WalkableArea");
    r.Add<SpawnOnAwake>("SpawnOnAwake");
    r.Add<SkinBones>("SkinBones");
    r.Add<JumpTrigger>("JumpTrigger");
    r.Add<AdManager>("AdManager");

    // Joystick, cues and settings
    r.AddEnum<WeaponType>({{"PISTOL", WeaponType::PISTOL},
                           {"ASSAULT_RIFLE", WeaponType::ASSAULT_RIFLE},
                           {"SMG", WeaponType::SMG},
                           {"OTHERS", WeaponType::OTHERS}});
    // The engine's audio module registers nothing of its own yet; its vibration kinds are named here.
    if (!r.FindEnum(typeid(engine::HapticKind))) {
        using H = engine::HapticKind;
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
    r.Add<Joystick>("Joystick");
    r.Add<JoystickVisual>("JoystickVisual");
    r.Add<SFXManager>("SFXManager");
    r.Add<HapticPlayer>("HapticPlayer");
    r.Add<SettingsManager>("SettingsManager");

    // The hero, its hit points and the camera rig
    r.Add<Player>("Player");
    r.Add<HealthBillboardManager>("HealthBillboardManager");
    r.Add<PlayerRagdoll>("PlayerRagdoll");
    r.Add<RagdollPart>("RagdollPart");
    r.Add<EnemyRagdoll>("EnemyRagdoll");
    r.Add<ElectricWall>("ElectricWall");
    r.Add<Container>("Container");
    r.Add<Obstacle>("Obstacle");
    r.Add<CameraController>("CameraController");
    r.Add<CameraOverride>("CameraOverride");

    // Finishers
    r.Add<ExecutionPrefab>("ExecutionPrefab");
    r.Add<ExecutionPlayer>("ExecutionPlayer");
    r.Add<ExecutionEnemy>("ExecutionEnemy");
    r.AddEnum<BossType>({{"ASTRONAUT", BossType::ASTRONAUT},
                         {"CLOWN", BossType::CLOWN},
                         {"MUMMY", BossType::MUMMY},
                         {"PIRATE", BossType::PIRATE},
                         {"VIKING", BossType::VIKING},
                         {"YETI", BossType::YETI},
                         {"CHEF", BossType::CHEF},
                         {"DENTIST", BossType::DENTIST},
                         {"EXPLORER", BossType::EXPLORER},
                         {"NAVAL_OFFICER", BossType::NAVAL_OFFICER},
                         {"PUNK", BossType::PUNK},
                         {"SCIENTIST", BossType::SCIENTIST}});

    // Heads-up display and menu widgets
    r.Add<LevelUI>("LevelUI");
    r.Add<PositionUIMarker>("PositionUIMarker");
    r.Add<CashDisplay>("CashDisplay");
    r.Add<BossesKilledDisplay>("BossesKilledDisplay");
    r.Add<LevelDisplay>("LevelDisplay");
    r.Add<ShopButton>("ShopButton");
    r.Add<HideUntilLevel>("HideUntilLevel");
    r.Add<StartScreenReplacer>("StartScreenReplacer");
    r.Add<MultiImageButton>("MultiImageButton");
    r.Add<SettingsButtons>("SettingsButtons");
    r.Add<GameStarter>("GameStarter");
    r.Add<MinigameManager>("MinigameManager");

    // Enemies and the hero's reach
    r.Add<Enemy>("Enemy");
    r.Add<AdvancedEnemy>("AdvancedEnemy");
    r.Add<GunEnemy>("GunEnemy");
    r.Add<AlertCollider>("AlertCollider");
    r.Add<AttackCollider>("AttackCollider");

    // Stand-ins the level flow drives until their own parts land
    r.Add<GrenadeEnemy>("GrenadeEnemy");
    r.Add<ChasingEnemy>("ChasingEnemy");
    r.Add<Boss>("Boss");
    r.Add<Hostage>("Hostage");
    r.Add<EnemySpawner>("EnemySpawner");
    r.Add<ShootoutEnemy>("ShootoutEnemy");
    r.Add<ShootoutEnemySpawner>("ShootoutEnemySpawner");
    r.Add<FPSPlayer>("FPSPlayer");
    r.Add<UpgradeManager>("UpgradeManager");
    r.Add<SwordShopManager>("SwordShopManager");
    r.Add<SkinShopManager>("SkinShopManager");
    r.Add<ExecutionUnlockManager>("ExecutionUnlockManager");
    r.Add<MultiplierManager>("MultiplierManager");

    // Voxel buildings
    using VO = Shardwell::VoxelObject;
    r.AddEnum<VO::PivotType>(
        {{"Standard", VO::PivotType::Standard}, {"Center", VO::PivotType::Center}, {"Min", VO::PivotType::Min}});
    r.AddEnum<VO::GenerationType>({{"Normal", VO::GenerationType::Normal},
                                   {"Safe", VO::GenerationType::Safe},
                                   {"Fast", VO::GenerationType::Fast}});
    r.AddEnum<VO::DestructionType>({{"PassiveVoxelRemoval", VO::DestructionType::PassiveVoxelRemoval},
                                    {"ActiveVoxelRemoval", VO::DestructionType::ActiveVoxelRemoval},
                                    {"FragmentationRemoval", VO::DestructionType::FragmentationRemoval},
                                    {"PreCalculatedFragments", VO::DestructionType::PreCalculatedFragments}});
    // The job module registers nothing of its own; its memory kinds are named here.
    if (!r.FindEnum(typeid(engine::Allocator))) {
        r.AddEnum<engine::Allocator>({{"Temp", engine::Allocator::Temp},
                                      {"TempJob", engine::Allocator::TempJob},
                                      {"Persistent", engine::Allocator::Persistent}});
    }
    r.Add<VO>("VoxelObject");
    r.Add<Shardwell::VoxelCollider>("VoxelCollider");
    r.Add<Shardwell::VoxelFragment>("VoxelFragment");
    r.Add<Shardwell::VoxelStruct>("VoxelStruct");

    // Data records
    r.AddRecord<AdData>("AdData");
    r.AddRecord<LevelData>("LevelData");
    r.AddRecord<SkinData>("SkinData");
    r.AddRecord<SwordData>("SwordData");
    r.AddRecord<OfflineEarningsData>("OfflineEarningsData");
    r.AddRecord<ExecutionUnlockOrder>("ExecutionUnlockOrder");

    // ---- Guards, shooters and hazards (one block, to move into its folder's register file) ----
    r.Add<VisionCone>("VisionCone");
    r.Add<FlamethrowerEnemy>("FlamethrowerEnemy");
    r.Add<FlamethrowerManager>("FlamethrowerManager");
    r.Add<StationaryEnemy>("StationaryEnemy");
    r.Add<SniperEnemy>("SniperEnemy");
    r.Add<Bullet>("Bullet");
    r.Add<Grenade>("Grenade");
    r.Add<GrenadeSpawner>("GrenadeSpawner");
    r.Add<DeathObstacle>("DeathObstacle");
    r.Add<FallingBlock>("FallingBlock");
    r.Add<FallingBlockSpawner>("FallingBlockSpawner");
    r.Add<Flamethrower>("Flamethrower");
    r.Add<TrainManager>("TrainManager");
    // ---- end of guards, shooters and hazards ----
}
