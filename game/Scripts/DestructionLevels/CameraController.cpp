/*
 * Orbits the camera rig, freezes the orbit on request and runs timed shakes. The public calls only
 * set timers, flags and noise gains; Update then counts the timers down and applies the result.
 */
#include "game/Scripts/DestructionLevels/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Quaternion.h"
#include "engine/data/Fields.h"
#include "engine/render/CameraNoise.h"

#include <limits>

namespace DestructionLevel {

void CameraController::Describe(engine::Fields<CameraController>& f) {
    f.Field("rotationSpeed", &CameraController::rotationSpeed, 5.0f);
    f.Field("resumeRotationDelay", &CameraController::resumeRotationDelay, 1.0f);
    f.Method("StopRotation", &CameraController::StopRotation);
    f.Method("ResumeRotation", &CameraController::ResumeRotation);
}

void CameraController::Awake() {
    _cam = GetComponentInChildren<engine::CameraNoise>(true);
    instance = this;
}

void CameraController::OnDestroy() {
    // A rig that woke later may have taken over the instance, and the older one must not clear it.
    if (instance.Get() == this) instance = {};
}

void CameraController::StopRotation() {
    _freeze = true;
    // Infinity minus any frame time is still infinity, so the freeze lasts until ResumeRotation
    // sets a finite delay.
    _resumeTimer = std::numeric_limits<float>::infinity();
}

void CameraController::ResumeRotation() { _resumeTimer = resumeRotationDelay; }

// A new shake replaces a running one. The time must be above 0, because Update silences the noise
// only when a running timer runs out.
void CameraController::ShakeCamera(float intensity, float frequency, float time) {
    if (engine::CameraNoise* noise = _cam.Get()) {
        noise->amplitudeGain = intensity;
        noise->frequencyGain = frequency;
    }
    _shakeTimer = time;
}

void CameraController::Update() {
    const float dt = engine::Time::deltaTime;
    // Counted before the freeze can return early, so a shake also ends while the orbit is stopped.
    if (_shakeTimer > 0.0f) {
        _shakeTimer -= dt;
        if (_shakeTimer <= 0.0f)
            if (engine::CameraNoise* noise = _cam.Get()) noise->amplitudeGain = 0.0f;
    }
    _resumeTimer -= dt;
    if (_resumeTimer <= 0.0f)
        _freeze = false;
    else if (_freeze)
        return;
    engine::Transform& t = GetTransform();
    // Multiplying on the right turns the rig about its own up axis. At 5 degrees per second a full
    // circle takes 72 seconds.
    t.SetRotation(t.Rotation() * engine::Quaternion::AngleAxis(rotationSpeed * dt, engine::Vector3::up));
}

}  // namespace DestructionLevel
