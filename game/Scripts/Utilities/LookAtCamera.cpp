#include "game/Scripts/Utilities/LookAtCamera.h"

#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Utilities/CameraController.h"

void LookAtCamera::Describe(engine::Fields<LookAtCamera>&) {}

void LookAtCamera::LateUpdate() {
    // The run has no first-person camera of its own yet: the gameplay camera is the view.
    CameraController* camera = CameraController::instance.Get();
    if (!camera) return;
    const engine::Transform& view = camera->GetTransform();
    GetTransform().SetRotation(engine::Quaternion::LookRotation(view.Forward(), view.Up()));
}
