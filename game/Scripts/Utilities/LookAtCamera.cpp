/*
 * Picks the active view in LateUpdate and copies its orientation onto the object.
 */
#include "game/Scripts/Utilities/LookAtCamera.h"

#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/FPSCamera.h"

void LookAtCamera::Describe(engine::Fields<LookAtCamera>&) {}

void LookAtCamera::LateUpdate() {
    // During a shoot-out the gunner's camera is the view; otherwise the gameplay camera.
    const engine::Transform* view = nullptr;
    // A gunner's camera that exists but is inactive falls through to the gameplay camera; with
    // neither, the object keeps its rotation.
    if (FPSCamera* fps = FPSCamera::instance.Get(); fps && fps->GetGameObject().ActiveInHierarchy())
        view = &fps->GetTransform();
    else if (CameraController* camera = CameraController::instance.Get())
        view = &camera->GetTransform();
    if (!view) return;
    // Uses the camera's own axes, not the direction to it, so such objects all stand parallel.
    GetTransform().SetRotation(engine::Quaternion::LookRotation(view->Forward(), view->Up()));
}
