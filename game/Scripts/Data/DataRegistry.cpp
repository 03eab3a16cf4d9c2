/*
 * Registers the game's data records under their type names, together with the spellings of the
 * destruction weapon enum. Each string is the name by which the type or value is known to the
 * registry, so renaming one affects whatever content uses the old name.
 */
#include "game/Scripts/Data/DataRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/DestructionLevelData.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Data/LevelData.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Data/SwordData.h"

void RegisterDataRecords(engine::ComponentRegistry& r) {
    r.AddRecord<AdData>("AdData");
    r.AddRecord<LevelData>("LevelData");
    r.AddRecord<DestructionLevelData>("DestructionLevelData");
    using W = DestructionLevel::WeaponType;
    // A new WeaponType value needs its own pair here, as well as a wider range check in
    // DestructionLevelData::Validate.
    r.AddEnum<W>({{"GRENADE_LAUNCHER", W::GRENADE_LAUNCHER},
                  {"ROCKET_LAUNCHER", W::ROCKET_LAUNCHER},
                  {"ASSAULT_RIFLE", W::ASSAULT_RIFLE},
                  {"SNIPER_RIFLE", W::SNIPER_RIFLE}});
    r.AddRecord<SkinData>("SkinData");
    r.AddRecord<SwordData>("SwordData");
    r.AddRecord<OfflineEarningsData>("OfflineEarningsData");
    r.AddRecord<ExecutionUnlockOrder>("ExecutionUnlockOrder");
}
