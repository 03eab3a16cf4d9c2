/*
 * Gathers the registration functions of the game's folders into one call, which fills whichever
 * registry the caller passes and keeps no state of its own.
 */
#include "game/Registry.h"

#include "game/Scripts/Data/DataRegistry.h"
#include "game/Scripts/DestructionLevels/DestructionLevelsRegistry.h"
#include "game/Scripts/Entities/EntitiesRegistry.h"
#include "game/Scripts/Managers/ManagersRegistry.h"
#include "game/Scripts/Objects/ObjectsRegistry.h"
#include "game/Scripts/UI/UIRegistry.h"
#include "game/Scripts/Utilities/UtilitiesRegistry.h"
#include "game/Scripts/_PVP/DuelRegistry.h"
#include "game/foundation/FoundationRegistry.h"
#include "game/voxel/VoxelRegistry.h"

// GameSession calls this before it preloads the scenes, so types named there must be registered by
// then; a new folder's function needs its call here.
void RegisterGameComponents(engine::ComponentRegistry& r) {
    Vantora::RegisterFoundationComponents(r);
    RegisterEntityComponents(r);
    RegisterManagerComponents(r);
    RegisterObjectComponents(r);
    RegisterUIComponents(r);
    RegisterUtilityComponents(r);
    Shardwell::RegisterVoxelComponents(r);
    Duel::RegisterDuelComponents(r);
    RegisterDestructionLevelComponents(r);
    RegisterDataRecords(r);
}
