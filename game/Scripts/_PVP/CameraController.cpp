/*
 * Adds the current recoil angle to the object's local x rotation in LateUpdate, then lets that
 * angle run down.
 */
#include "game/Scripts/_PVP/CameraController.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"

namespace Duel {

void CameraController::Describe(engine::Fields<CameraController>& f) {
    f.Field("recoilAmount", &CameraController::recoilAmount, 0.0f);
}

void CameraController::Awake() { instance = this; }

void CameraController::LateUpdate() {
    engine::Transform& t = GetTransform();
    t.SetLocalEulerAngles(t.LocalEulerAngles() + engine::Vector3::right * _recoilAngle);
    // At 200 degrees per second, a 10-degree recoil runs down in about 0.05 seconds.
    if (_recoilAngle > 0.0f) _recoilAngle -= kRecoilDecay * engine::Time::deltaTime;
}

}  // namespace Duel
