#include "game/Scripts/Utilities/UtilitiesRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/CameraOverride.h"
#include "game/Scripts/Utilities/NavMeshBuilder.h"
#include "game/Scripts/Utilities/WaypointGizmos.h"

void RegisterUtilityComponents(engine::ComponentRegistry& r) {
    r.Add<CameraController>("CameraController");
    r.Add<CameraOverride>("CameraOverride");
    r.Add<NavMeshBuilder>("NavMeshBuilder");
    r.Add<WaypointGizmos>("WaypointGizmos");
}
