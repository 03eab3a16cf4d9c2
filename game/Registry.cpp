#include "game/Registry.h"

#include "game/Scripts/Data/DataRegistry.h"
#include "game/Scripts/Entities/EntitiesRegistry.h"
#include "game/Scripts/Managers/ManagersRegistry.h"
#include "game/Scripts/Objects/ObjectsRegistry.h"
#include "game/Scripts/UI/UIRegistry.h"
#include "game/Scripts/Utilities/UtilitiesRegistry.h"
#include "game/foundation/FoundationRegistry.h"
#include "game/voxel/VoxelRegistry.h"

// The services' types, registered in the block at the end.
#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Managers/AdRevenueReporter.h"
#include "game/Scripts/Managers/AttributionManager.h"
#include "game/Scripts/Managers/InternetConnectionChecker.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/Scripts/UI/ReviewPopup.h"

void RegisterGameComponents(engine::ComponentRegistry& r) {
    Vantora::RegisterFoundationComponents(r);
    RegisterEntityComponents(r);
    RegisterManagerComponents(r);
    RegisterObjectComponents(r);
    RegisterUIComponents(r);
    RegisterUtilityComponents(r);
    Shardwell::RegisterVoxelComponents(r);
    RegisterDataRecords(r);

    // --- Services: ad revenue, attribution, connectivity, review prompt ---
    // (to move into the Managers and UI folders' register files)
    r.Add<AdRevenueReporter>("AdRevenueReporter");
    r.Add<AttributionManager>("AttributionManager");
    r.Add<InternetConnectionChecker>("InternetConnectionChecker");
    r.Add<ReviewPromptManager>("ReviewPromptManager");
    r.Add<ReviewPopup>("ReviewPopup");
    // --- end of services ---
}
