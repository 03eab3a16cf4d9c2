/*
 * Keeps the object parallel to the main camera's view by aiming it along the camera's forward
 * direction, not at the camera's position.
 */
#include "game/Scripts/_PVP/LookAtCamera.h"

#include "engine/render/Camera.h"

namespace Duel {

void LookAtCamera::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Transform& cam = camera->GetTransform();
    GetTransform().LookAt(GetTransform().Position() + cam.Forward(), cam.Up());
}

}  // namespace Duel
