#pragma once
// The destruction level's camera rig: slowly orbits about its own up axis (in every state), stops while
// the player aims and resumes resumeRotationDelay after the release, and shakes through the camera noise
// of the camera below it. Game time throughout: a stopped clock stops the orbit, the shake and the resume.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class CameraNoise;
}  // namespace engine

namespace DestructionLevel {

class CameraController : public engine::Behaviour {
public:
    float rotationSpeed = 5.0f;  // degrees per second
    float resumeRotationDelay = 1.0f;

    static inline engine::Ref<CameraController> instance;

    static void Describe(engine::Fields<CameraController>& f);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void StopRotation();
    void ResumeRotation();
    void ShakeCamera(float intensity, float frequency, float time);

    bool Frozen() const { return _freeze; }

private:
    bool _freeze = false;
    float _resumeTimer = 0.0f;
    float _shakeTimer = 0.0f;
    engine::Ref<engine::CameraNoise> _cam;
};

}  // namespace DestructionLevel
