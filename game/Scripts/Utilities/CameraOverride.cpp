/*
 * Hands this volume's depth to the shared camera controller when a solid collider with a Player on
 * its own object enters.
 */
#include "game/Scripts/Utilities/CameraOverride.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Utilities/CameraController.h"

void CameraOverride::Describe(engine::Fields<CameraOverride>& f) {
    f.Field("zOffset", &CameraOverride::zOffset, 0.0f);
}

void CameraOverride::OnTriggerEnter(engine::Collider& other) {
    // The hero's solid body, not its pickup sphere.
    if (other.IsTrigger() || zOffset == 0.0f || !other.GetGameObject().GetComponent<Player>()) return;
    // With no live controller the entry has no effect.
    if (CameraController* camera = CameraController::instance.Get()) camera->OverrideDrawOffsetZ({0.0f, 0.0f, zOffset});
}
