#include "game/Scripts/Data/DataRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Data/LevelData.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Data/SwordData.h"

void RegisterDataRecords(engine::ComponentRegistry& r) {
    r.AddRecord<AdData>("AdData");
    r.AddRecord<LevelData>("LevelData");
    r.AddRecord<SkinData>("SkinData");
    r.AddRecord<SwordData>("SwordData");
    r.AddRecord<OfflineEarningsData>("OfflineEarningsData");
    r.AddRecord<ExecutionUnlockOrder>("ExecutionUnlockOrder");
}
