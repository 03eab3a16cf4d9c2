#include "game/Scripts/Utilities/UtilitiesRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/CameraOverride.h"
#include "game/Scripts/Utilities/MoveToTarget.h"

void RegisterUtilityComponents(engine::ComponentRegistry& r) {
    r.Add<CameraController>("CameraController");
    r.Add<CameraOverride>("CameraOverride");
    r.Add<MoveToTarget>("MoveToTarget");
}
