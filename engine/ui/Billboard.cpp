/*
 * Copies the camera's orientation rather than aiming at its position, so objects anywhere on
 * screen end up parallel to each other. With neither a target nor a main camera, the rotation
 * stays as it was.
 */
#include "engine/ui/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"

namespace engine {

void Billboard::Describe(Fields<Billboard>& f) { f.Field("targetCamera", &Billboard::targetCamera); }

void Billboard::Face(Transform& object, const Transform& camera) {
    object.SetRotation(Quaternion::LookRotation(camera.Forward(), camera.Up()));
}

void Billboard::LateUpdate() {
    Camera* camera = targetCamera.Get();
    if (!camera) camera = Camera::Main();
    if (camera) Face(GetTransform(), camera->GetTransform());
}

}  // namespace engine
