/*
 * Ties component names to their C++ types in the registry it is handed, so that data can name a
 * component and have the right class made. Each name matches its class name here, but the string
 * is what data refers to: renaming a class can leave it alone, while changing the string breaks
 * data that uses the old one.
 */
#include "game/Scripts/Utilities/UtilitiesRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/CameraFollow.h"
#include "game/Scripts/Utilities/CameraOverride.h"
#include "game/Scripts/Utilities/FPSCamera.h"
#include "game/Scripts/Utilities/FadeObjectBlockingObject.h"
#include "game/Scripts/Utilities/MoveToTarget.h"
#include "game/Scripts/Utilities/NavMeshBuilder.h"
#include "game/Scripts/Utilities/NavMeshUpdateOnEnable.h"
#include "game/Scripts/Utilities/FloorGenerator.h"
#include "game/Scripts/Utilities/FloorTile.h"
#include "game/Scripts/Utilities/CurvedHandMovement.h"
#include "game/Scripts/Utilities/TweenFillAmount.h"
#include "game/Scripts/Utilities/ObjectDestroyer.h"
#include "game/Scripts/Utilities/LookAtCamera.h"
#include "game/Scripts/Utilities/CustomGravity.h"
#include "game/Scripts/Utilities/EnableOnStart.h"
#include "game/Scripts/Utilities/DestroyOnGameStart.h"
#include "game/Scripts/Utilities/EnableOnInput.h"
#include "game/Scripts/Utilities/DestroyOnInput.h"
#include "game/Scripts/Utilities/DetachOnEnable.h"
#include "game/Scripts/Utilities/SetRotationOnStart.h"
#include "game/Scripts/Utilities/Rotator.h"
#include "game/Scripts/Utilities/WaypointGizmos.h"

// A new component needs both its header above, since Add takes the complete type, and a line here.
void RegisterUtilityComponents(engine::ComponentRegistry& r) {
    r.Add<CameraController>("CameraController");
    r.Add<CameraFollow>("CameraFollow");
    r.Add<CameraOverride>("CameraOverride");
    r.Add<FPSCamera>("FPSCamera");
    r.Add<FadeObjectBlockingObject>("FadeObjectBlockingObject");
    r.Add<MoveToTarget>("MoveToTarget");
    // This one builds a mesh at Start, while the next adds one baked beforehand.
    r.Add<NavMeshBuilder>("NavMeshBuilder");
    r.Add<NavMeshUpdateOnEnable>("NavMeshUpdateOnEnable");
    r.Add<FloorGenerator>("FloorGenerator");
    // Registered in its own right because FloorGenerator looks for it on each tile it
    // instantiates.
    r.Add<FloorTile>("FloorTile");
    r.Add<CurvedHandMovement>("CurvedHandMovement");
    r.Add<TweenFillAmount>("TweenFillAmount");
    r.Add<ObjectDestroyer>("ObjectDestroyer");
    // Reads the CameraController and FPSCamera instances at run time, so it turns nothing in a
    // scene with neither.
    r.Add<LookAtCamera>("LookAtCamera");
    r.Add<CustomGravity>("CustomGravity");
    r.Add<EnableOnStart>("EnableOnStart");
    r.Add<DestroyOnGameStart>("DestroyOnGameStart");
    r.Add<EnableOnInput>("EnableOnInput");
    r.Add<DestroyOnInput>("DestroyOnInput");
    r.Add<DetachOnEnable>("DetachOnEnable");
    r.Add<SetRotationOnStart>("SetRotationOnStart");
    r.Add<Rotator>("Rotator");
    r.Add<WaypointGizmos>("WaypointGizmos");
}
