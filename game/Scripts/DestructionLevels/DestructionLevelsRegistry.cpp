/*
 * Ties the destruction levels' component types to the names they are registered under, and gives
 * the voxel buildings their test for a sound pool. The test reads SoundManager::instance when it
 * is called, not at registration, so a pool that wakes later still counts.
 */
#include "game/Scripts/DestructionLevels/DestructionLevelsRegistry.h"

#include "game/Scripts/DestructionLevels/BlinkingMaterials.h"
#include "game/Scripts/DestructionLevels/CameraController.h"
#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/Explosive.h"
#include "game/Scripts/DestructionLevels/GameManager.h"
#include "game/Scripts/DestructionLevels/Helicopter.h"
#include "game/Scripts/DestructionLevels/LevelLoader.h"
#include "game/Scripts/DestructionLevels/SoundManager.h"
#include "game/Scripts/DestructionLevels/WeaponManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/data/ComponentRegistry.h"

// The names are written by hand and do not follow from the C++ namespace: GameManager keeps a
// DestructionLevel prefix, while Explosive from the same namespace goes without one.
void RegisterDestructionLevelComponents(engine::ComponentRegistry& r) {
    r.Add<DestructionLevel::GameManager>("DestructionLevel.GameManager");
    r.Add<DestructionLevel::CameraController>("DestructionLevel.CameraController");
    r.Add<DestructionLevel::WeaponManager>("WeaponManager");
    r.Add<DestructionLevel::Demo_Weapon>("Demo_Weapon");
    r.Add<DestructionLevel::Explosive>("Explosive");
    r.Add<LevelLoader>("LevelLoader");
    r.Add<Helicopter>("Helicopter");
    r.Add<BlinkingMaterials>("BlinkingMaterials");
    r.Add<Shardwell::SoundManager>("SoundManager");
    // Buildings with collision clips look for the pool when they are built.
    Shardwell::VoxelObject::SetSoundPoolCheck([] { return Shardwell::SoundManager::instance.Get() != nullptr; });
}
