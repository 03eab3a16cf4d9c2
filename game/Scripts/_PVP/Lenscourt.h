#pragma once
// The duel camera: it keeps every object of its target list in view from one fixed viewing direction
// (the rotation the camera has in the scene). Each frame, after everything has moved, it finds the
// position from which all targets fit the view with the active margins and glides there; a sword hit
// kicks its pitch up and lets it settle. The framing reads the camera's vertical field of view and
// aspect ratio only: a perspective camera is assumed.
//
// Targets are held weakly: one destroyed without being removed is skipped, and with none left the
// camera stays where it is.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/_PVP/CameraSettings.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Camera;
}  // namespace engine

struct ProjectionHits {
    float Max = 0.0f;
    float Min = 0.0f;
    ProjectionHits AddPadding(float paddingToMax, float paddingToMin) const {
        return {Max + paddingToMax, Min - paddingToMin};
    }
};

struct PositionAndRotation {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
};

class Lenscourt : public engine::Behaviour {
  public:
    enum class ProjectionEdgeHits : int { TOP_BOTTOM = 0, LEFT_RIGHT = 1 };

    static inline engine::Ref<Lenscourt> instance;

    CameraSettings cameraSettings;
    CameraSettings executionCameraSettings;
    float ZoomInPaddingMultiplier = 0.5f;
    float recoilAmount = 5.0f;       // degrees
    float recoilDecaySpeed = 50.0f;  // degrees per second

    static void Describe(engine::Fields<Lenscourt>& f);

    void Awake() override;
    void LateUpdate() override;

    void AddTarget(engine::GameObject* target);
    void RemoveTarget(engine::GameObject* target);
    void SetTargets(const std::vector<engine::GameObject*>& targets);
    void ClearTargets() { _targets.clear(); }
    void SetRecoil() { _recoilAngle = recoilAmount; }
    void ToggleExecution(bool isExecuting);
    void ToggleZoom(bool zoomIn);

    // The targets that still exist, in list order.
    std::vector<engine::GameObject*> Targets() const;
    float RecoilAngle() const { return _recoilAngle; }
    float PaddingMultiplier() const { return _paddingMultiplier; }
    const CameraSettings& ActiveSettings() const { return _cameraSettings; }

    PositionAndRotation TargetPositionAndRotation(const std::vector<engine::GameObject*>& targets) const;

    // The framing of world positions seen along baseRotation through a camera of the given vertical field
    // of view (degrees) and aspect ratio, margins scaled by paddingMultiplier.
    static PositionAndRotation Frame(const std::vector<engine::Vector3>& worldPositions,
                                     const engine::Quaternion& baseRotation, float verticalFov, float aspect,
                                     const CameraSettings& settings, float paddingMultiplier);
    // Where the two lines through p along the view's edge slopes cross the plane z = planeZ.
    static ProjectionHits TargetProjectionHits(const engine::Vector3& p, ProjectionEdgeHits axis, float planeZ,
                                               float halfAngle);
    static ProjectionHits ViewProjectionEdgeHits(const std::vector<engine::Vector3>& rotated, ProjectionEdgeHits axis,
                                                 float planeZ, float halfAngle);
    static float RequiredCameraPerpedicularDistanceFromProjectionPlane(const ProjectionHits& hits, float halfAngle);
    // The engine's critically damped glide, with a velocity that starts at zero every call.
    static engine::Vector3 SmoothToward(const engine::Vector3& from, const engine::Vector3& to, float smoothTime,
                                        float deltaTime);

  private:
    engine::Ref<engine::Camera> _camera;
    CameraSettings _cameraSettings;
    std::vector<engine::Ref<engine::GameObject>> _targets;
    engine::Quaternion _baseRotation;
    float _recoilAngle = 0.0f;
    float _paddingMultiplier = 1.0f;
};
