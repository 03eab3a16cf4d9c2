/*
 * Works out where the camera must stand for its targets to fit the view and eases it there.
 * LateUpdate collects the live targets, TargetPositionAndRotation adds the camera's lens figures,
 * and the static Frame does the geometry in a space turned by the inverse base rotation, where the
 * view runs along z. The toggles change the settings or the padding factor without moving the
 * camera; the next LateUpdate glides to the result. Recoil is applied to the pitch after framing,
 * so it does not shift the position.
 */
#include "game/Scripts/_PVP/Lenscourt.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

void Lenscourt::Describe(engine::Fields<Lenscourt>& f) {
    f.Field("cameraSettings", &Lenscourt::cameraSettings);
    f.Field("executionCameraSettings", &Lenscourt::executionCameraSettings);
    f.Field("ZoomInPaddingMultiplier", &Lenscourt::ZoomInPaddingMultiplier, 0.5f);
    f.Field("recoilAmount", &Lenscourt::recoilAmount, 5.0f);
    f.Field("recoilDecaySpeed", &Lenscourt::recoilDecaySpeed, 50.0f);
}

void Lenscourt::Awake() {
    instance = this;
    _camera = GetComponent<engine::Camera>();
    // The active set is a copy, so ToggleExecution can swap it and leave both configured sets
    // intact.
    _cameraSettings = cameraSettings;
    // Taken before LateUpdate writes any angles, so the viewing direction used for framing is free
    // of recoil.
    _baseRotation = GetTransform().Rotation();
    _paddingMultiplier = 1.0f;
}

void Lenscourt::AddTarget(engine::GameObject* target) {
    // Null is ignored but duplicates are kept. RemoveTarget erases the first match, so an object
    // added twice has to be removed twice.
    if (target) _targets.emplace_back(target);
}

void Lenscourt::RemoveTarget(engine::GameObject* target) {
    auto it = std::find_if(_targets.begin(), _targets.end(),
                           [&](const engine::Ref<engine::GameObject>& t) { return t.Get() == target; });
    if (it != _targets.end()) _targets.erase(it);
}

void Lenscourt::SetTargets(const std::vector<engine::GameObject*>& targets) {
    _targets.clear();
    for (engine::GameObject* t : targets) AddTarget(t);
}

void Lenscourt::ToggleExecution(bool isExecuting) {
    _cameraSettings = isExecuting ? executionCameraSettings : cameraSettings;
}

void Lenscourt::ToggleZoom(bool zoomIn) { _paddingMultiplier = zoomIn ? ZoomInPaddingMultiplier : 1.0f; }

std::vector<engine::GameObject*> Lenscourt::Targets() const {
    std::vector<engine::GameObject*> alive;
    for (const auto& t : _targets)
        if (engine::GameObject* g = t.Get()) alive.push_back(g);
    return alive;
}

void Lenscourt::LateUpdate() {
    std::vector<engine::GameObject*> targets = Targets();
    if (targets.empty()) return;

    PositionAndRotation pose = TargetPositionAndRotation(targets);
    engine::Transform& t = GetTransform();
    t.SetPosition(SmoothToward(t.Position(), pose.Position, _cameraSettings.MoveSmoothTime, engine::Time::deltaTime));
    engine::Vector3 euler = pose.Rotation.EulerAngles();
    // The angles come fresh from the base rotation each frame, so the recoil is an offset and does
    // not build up.
    euler.x -= _recoilAngle;
    t.SetLocalEulerAngles(euler);

    if (_recoilAngle > 0.0f)
        _recoilAngle -= recoilDecaySpeed * engine::Time::deltaTime;
    else
        _recoilAngle = 0.0f;
}

PositionAndRotation Lenscourt::TargetPositionAndRotation(const std::vector<engine::GameObject*>& targets) const {
    std::vector<engine::Vector3> positions;
    for (engine::GameObject* g : targets) positions.push_back(g->GetTransform().Position());
    const engine::Camera* camera = _camera.Get();
    // Without a Camera component the framing falls back to 60 degrees and a square view.
    float fov = camera ? camera->fieldOfView : 60.0f;
    float aspect = camera ? camera->Aspect() : 1.0f;
    return Frame(positions, _baseRotation, fov, aspect, _cameraSettings, _paddingMultiplier);
}

PositionAndRotation Lenscourt::Frame(const std::vector<engine::Vector3>& worldPositions,
                                     const engine::Quaternion& baseRotation, float verticalFov, float aspect,
                                     const CameraSettings& s, float paddingMultiplier) {
    float halfV = verticalFov * engine::Mathf::PI / 180.0f * 0.5f;
    // The aspect ratio scales the tangent, not the angle: 60 degrees vertical at aspect 2 gives a
    // horizontal half angle of about 49 degrees, not 60.
    float halfH = std::atan(std::tan(halfV) * aspect);

    engine::Quaternion inverse = baseRotation.Inverse();
    std::vector<engine::Vector3> rotated;
    float farthest = -std::numeric_limits<float>::infinity();
    for (const engine::Vector3& p : worldPositions) {
        rotated.push_back(inverse * p);
        farthest = std::max(farthest, rotated.back().z);
    }
    // Has to precede planeZ: with no positions, farthest is still minus infinity.
    if (rotated.empty()) return {engine::Vector3::zero, baseRotation};
    // Placing the plane beyond the farthest target keeps every planeZ - p.z at 3 or more. For one
    // target at z 0, a half angle of 45 degrees and a padding of 2 on each side, the hits are 5
    // and -5, the distance is 5 and the camera stands at z -2. With no padding it would stand on
    // the target itself.
    float planeZ = farthest + 3.0f;

    ProjectionHits lr = ViewProjectionEdgeHits(rotated, ProjectionEdgeHits::LEFT_RIGHT, planeZ, halfH)
                            .AddPadding(s.PaddingRight * paddingMultiplier, s.PaddingLeft * paddingMultiplier);
    ProjectionHits tb = ViewProjectionEdgeHits(rotated, ProjectionEdgeHits::TOP_BOTTOM, planeZ, halfV)
                            .AddPadding(s.PaddingUp * paddingMultiplier, s.PaddingDown * paddingMultiplier);
    // The larger distance satisfies both axes; the other axis gets room to spare.
    float d = std::max(RequiredCameraPerpedicularDistanceFromProjectionPlane(tb, halfV),
                       RequiredCameraPerpedicularDistanceFromProjectionPlane(lr, halfH));
    // The midpoint is taken between padded edges, so unequal paddings move the targets off centre.
    engine::Vector3 local{(lr.Max + lr.Min) * 0.5f, (tb.Max + tb.Min) * 0.5f, planeZ - d};
    return {baseRotation * local, baseRotation};
}

ProjectionHits Lenscourt::TargetProjectionHits(const engine::Vector3& p, ProjectionEdgeHits axis, float planeZ,
                                               float halfAngle) {
    float a = axis == ProjectionEdgeHits::LEFT_RIGHT ? p.x : p.y;
    // The nearer a target is to the camera, the farther it lies from the plane and the wider its
    // hits spread, so near targets push the camera back more.
    float reach = (planeZ - p.z) * std::tan(halfAngle);
    return {a + reach, a - reach};
}

ProjectionHits Lenscourt::ViewProjectionEdgeHits(const std::vector<engine::Vector3>& rotated, ProjectionEdgeHits axis,
                                                 float planeZ, float halfAngle) {
    // Starting from reversed infinities lets the first target set both bounds.
    ProjectionHits hits{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    for (const engine::Vector3& p : rotated) {
        ProjectionHits h = TargetProjectionHits(p, axis, planeZ, halfAngle);
        hits.Max = std::max({hits.Max, h.Max, h.Min});
        hits.Min = std::min({hits.Min, h.Max, h.Min});
    }
    return hits;
}

float Lenscourt::RequiredCameraPerpedicularDistanceFromProjectionPlane(const ProjectionHits& hits, float halfAngle) {
    return (hits.Max - hits.Min) * 0.5f / std::tan(halfAngle);
}

engine::Vector3 Lenscourt::SmoothToward(const engine::Vector3& from, const engine::Vector3& to, float smoothTime,
                                        float deltaTime) {
    float x = 2.0f * deltaTime / std::max(0.0001f, smoothTime);
    // k is the share of the gap that remains; the cubic approximates e to the power x. A deltaTime
    // of 0.1 and a smoothTime of 0.2 give x = 1 and k = 2 / 2.715, about 0.74, so roughly a
    // quarter of the gap closes. A zero deltaTime gives k = 1 and no movement.
    float k = (1.0f + x) / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return to + (from - to) * k;
}
