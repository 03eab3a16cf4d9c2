#include "game/Scripts/Utilities/CameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/UI/Joystick.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vector3;

void CameraController::Describe(engine::Fields<CameraController>& f) {
    f.Field("comboLevelOffsets", &CameraController::comboLevelOffsets);
    f.Field("executeLevelOffsets", &CameraController::executeLevelOffsets);
    f.Field("playerForwardOffset", &CameraController::playerForwardOffset);
    f.Field("timeScaleAfterMinigame", &CameraController::timeScaleAfterMinigame);
    f.Field("delayAfterMinigame", &CameraController::delayAfterMinigame);
    f.Field("executionCloseOffset", &CameraController::executionCloseOffset);
    f.Field("executionFarOffset", &CameraController::executionFarOffset);
    f.Field("executionRotation", &CameraController::executionRotation);
    f.Field("executionMiddlePoint", &CameraController::executionMiddlePoint);
    f.Field("positionTweenSpeed", &CameraController::positionTweenSpeed);
    f.Field("rotationTweenSpeed", &CameraController::rotationTweenSpeed);
    f.Field("isSubCamera", &CameraController::isSubCamera, false);
    f.Field("MoveModeDisabled", &CameraController::MoveModeDisabled, false);
}

// The level's settings reach the camera from their own Awake, before this camera's Start.
void CameraController::Awake() {
    instance = this;
    if (!(timeScaleAfterMinigame > 0.0f)) {
        engine::Log::Error("CameraController on '{}': field 'timeScaleAfterMinigame' must be above 0, got {}; "
                           "using 1",
                           GetGameObject().Name(), timeScaleAfterMinigame);
        timeScaleAfterMinigame = 1.0f;
    }
}

void CameraController::Start() {
    // A preview camera that starts later takes the static reference over for the rest of the scene.
    instance = this;
    if (isSubCamera) return;
    Player* hero = engine::FindObjectOfType<Player>();
    if (!hero) {
        engine::Log::Warning("CameraController on '{}': the scene has no hero to frame", GetGameObject().Name());
        return;
    }
    _target = &hero->GetTransform();
    ::LevelType type = hero->LevelType;
    _useComboOffsets = type == ::LevelType::Combo || type == ::LevelType::Rampage || type == ::LevelType::Defend;
    _executionOffset = executionFarOffset;
    _targetPos = _fixedDrawPos = Offsets().drawingPosition;
    _targetRot = Offsets().drawingRotation;
    GetTransform().SetLocalPosition(_targetPos);
    GetTransform().SetLocalEulerAngles(_targetRot);
}

void CameraController::OnDestroy() {
    // The physics step is process-wide: a scene left in slow motion must not slow the next one.
    RestoreTimeScale();
}

void CameraController::RestoreTimeScale() {
    if (!_slowMotion) return;
    engine::Time::timeScale = 1.0f;
    EndSlowMotion();
}

Vector3 CameraController::ZPush() const {
    if (_inputDetected && ApplyZOffset) return {0.0f, 0.0f, Offsets().zOffsetAfterInput};
    return Vector3::zero;
}

Vector3 CameraController::FollowPosition() const {
    engine::Transform* hero = _target.Get();
    if (!hero) return _targetPos;
    float ahead = PlayerStumbling ? 0.0f : playerForwardOffset;
    Vector3 look = hero->Position() + hero->Forward() * ahead;
    if (LockXAxisOnMoveMode) {
        // Held over the level's middle, but never so far aside that the hero's body (feet to head, half a
        // metre either side) leaves the narrow portrait view: beyond that the camera follows its x.
        constexpr float kHalfBody = 0.5f;
        constexpr float kHeadHeight = 1.8f;
        constexpr float kKeptShare = 0.75f;  // of the view's half-width, the rest left for the glide
        float x = hero->Position().x;
        float reach = 0.0f;
        if (const engine::Camera* view = GetComponent<engine::Camera>()) {
            float tanHalf = std::tan(view->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * view->Aspect();
            // The view is not turned (its right is +x), so a point's depth does not depend on the x chosen.
            Vector3 forward = engine::Quaternion::Euler(Offsets().movingRotation) * Vector3::forward;
            Vector3 eye = look + Offsets().movingOffset + ZPush();
            reach = std::numeric_limits<float>::max();
            for (float y : {0.0f, kHeadHeight}) {
                float depth = Vector3::Dot(hero->Position() + Vector3{0.0f, y, 0.0f} - eye, forward);
                reach = std::min(reach, depth * tanHalf * kKeptShare - kHalfBody);
            }
            reach = std::max(0.0f, reach);
        }
        look.x = std::clamp(0.0f, x - reach, x + reach);
    }
    return look + Offsets().movingOffset + ZPush();
}

void CameraController::LateUpdate() {
    if (engine::Input::GetMouseButtonDown(0)) _inputDetected = true;
    if (Freeze) {
        _glidingBack = false;  // a revive glides back from where the camera stood
        return;
    }

    if (!isSubCamera && InMoveMode && !MoveModeDisabled && !InExecutionMode && !MinigameInProgress)
        _targetPos = FollowPosition();

    // The power bar holds game time at 0: the camera still comes round to the minigame framing.
    bool barHeld = MinigameInProgress && engine::Time::timeScale == 0.0f;
    float dt = barHeld ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
    engine::Transform& t = GetTransform();
    Vector3 position = t.LocalPosition();
    float kPosition = engine::Mathf::Clamp01(dt * positionTweenSpeed);
    t.SetLocalPosition(position + (_targetPos - position) * kPosition);

    if (_glidingBack && (InExecutionMode || MinigameInProgress || !_target)) _glidingBack = false;
    if (_glidingBack) {
        GlideBack(kPosition);
        if (_recoilAngle > 0.0f) _recoilAngle -= kRecoilDecay * dt;
        return;
    }

    // Angle by angle, each the shorter way round: the angles read back in [0, 360), so a plain blend from
    // 0 to a view turned 40 degrees left (320) would swing the camera through the sky the long way.
    Vector3 angles = t.LocalEulerAngles();
    Vector3 goal = _targetRot + Vector3{-_recoilAngle, 0.0f, 0.0f};
    float k = engine::Mathf::Clamp01(dt * rotationTweenSpeed);
    t.SetLocalEulerAngles({engine::Mathf::LerpAngle(angles.x, goal.x, k),
                           engine::Mathf::LerpAngle(angles.y, goal.y, k),
                           engine::Mathf::LerpAngle(angles.z, goal.z, k)});

    // Ends at or just below zero and stays there until the next recoil.
    if (_recoilAngle > 0.0f) _recoilAngle -= kRecoilDecay * dt;
}

// On the hero view's centre line, level with the hero: where its look point ends, so aiming there is
// the view's own rotation.
Vector3 CameraController::AimPoint() const {
    Vector3 forward = engine::Quaternion::Euler(_targetRot) * Vector3::forward;
    Vector3 subject = _target ? _target->Position() : _targetPos + forward;
    return _targetPos + forward * std::max(Vector3::Dot(subject - _targetPos, forward), 1.0f);
}

void CameraController::StartGlideBack(const Vector3& lookedAt) {
    if (!_target) return;
    // From the point on the current centre line nearest to what the framing looked at: the first aim is
    // the rotation the camera has, so the glide starts without a jump.
    const engine::Transform& t = GetTransform();
    Vector3 eye = t.LocalPosition();
    Vector3 forward = t.LocalRotation() * Vector3::forward;
    _lookPoint = eye + forward * std::max(Vector3::Dot(lookedAt - eye, forward), 1.0f);
    _glideBackLeft = 1.0f;
    _glidingBack = true;
}

// Position and look point share one glide fraction, so with still targets the line of sight sweeps
// straight from the framing's to the view's own: every angle turns the short way, no further than the
// gap between the two, and the roll stays 0.
void CameraController::GlideBack(float k) {
    engine::Transform& t = GetTransform();
    _lookPoint += (AimPoint() - _lookPoint) * k;
    _glideBackLeft *= 1.0f - k;
    Vector3 sight = _lookPoint - t.LocalPosition();
    float flat = std::sqrt(sight.x * sight.x + sight.z * sight.z);
    if (flat > 1e-4f || std::fabs(sight.y) > 1e-4f) {
        float pitch = engine::Mathf::Atan2(-sight.y, flat) * engine::Mathf::Rad2Deg;
        float yaw = flat > 1e-4f ? engine::Mathf::Atan2(sight.x, sight.z) * engine::Mathf::Rad2Deg
                                 : t.LocalEulerAngles().y;
        t.SetLocalEulerAngles({engine::Mathf::Repeat(pitch, 360.0f), engine::Mathf::Repeat(yaw, 360.0f), 0.0f});
    }
    if (_glideBackLeft <= kGlideBackArrived) _glidingBack = false;
}

void CameraController::ToggleMoveCamera(bool isMoving) {
    engine::Transform* hero = _target.Get();
    if (!hero) return;  // a preview camera, or a scene without a hero
    // Leaving a framing by any way (its end, the stick, a camera switched off in the middle of one).
    if (_framed && !MinigameInProgress) {
        _framed = false;
        StartGlideBack(_framedPoint);
    }
    InExecutionMode = false;
    PlayerStumbling = false;
    InMoveMode = isMoving;
    const CameraOffsets& o = Offsets();
    if (!isMoving || MoveModeDisabled) {
        if (FixedDrawPosition) {
            _targetPos = _fixedDrawPos + ZPush();
        } else {
            _targetPos = hero->Position() + o.drawingPosition + ZPush();
            // Outside wide levels the draw view follows the hero only in height and depth.
            if (!WideLevel) _targetPos.x = o.drawingPosition.x;
        }
        _targetRot = o.drawingRotation;
        return;
    }
    _targetPos = FollowPosition();  // the full look-ahead: the stumble flag was just cleared
    _targetRot = o.movingRotation;
}

Vector3 CameraController::ExecutionPoint(const engine::Transform& player, const engine::Transform& enemy) const {
    return Vector3::Lerp(player.Position(), enemy.Position(), engine::Mathf::Clamp01(executionMiddlePoint));
}

engine::Routine CameraController::HandleExecutionCamera(engine::Ref<engine::Transform> player,
                                                        engine::Ref<engine::Transform> enemy) {
    if (isSubCamera) {
        InMoveMode = true;
        _executionOffset = executionFarOffset;
        if (player && enemy) {
            GetTransform().SetLocalPosition(_executionOffset + ExecutionPoint(*player, *enemy));
            GetTransform().SetLocalEulerAngles(executionRotation);
        }
    }
    ExecutingBoss = true;
    while ((InMoveMode || ExecutingBoss) && player && enemy) {
        InExecutionMode = true;
        _framed = true;
        _framedPoint = ExecutionPoint(*player, *enemy);
        _targetRot = executionRotation;
        _targetPos = _executionOffset + _framedPoint;
        co_await engine::NextFrame();
    }
    InMoveMode = false;
    InExecutionMode = false;
    ToggleMoveCamera(Joystick::Value != engine::Vector2::zero);
}

void CameraController::StartExecutionCamera(engine::Transform* player, engine::Transform* enemy) {
    StartRoutine(HandleExecutionCamera(player, enemy));
}

engine::Routine CameraController::HandleMinigameCamera() {
    _minigameEnding = false;
    _minigameThrown = false;
    MinigameInProgress = true;
    Vector3 offset = executionFarOffset;
    Vector3 rotation = executionRotation;
    engine::Transform* paired = MinigamePaired.Get();
    if (engine::Transform* target = MinigameTarget.Get(); paired && target) {
        // Mirrored across the target when the offset's side is the paired object's side.
        if ((paired->Position().x - target->Position().x) * offset.x > 0.0f) {
            offset.x = -offset.x;
            rotation.y = 360.0f - rotation.y;
        }
    }
    _targetRot = rotation;
    // The bar holds game time at 0 until the tap; only running time counts toward the time-out.
    float waited = 0.0f;
    while (!_minigameEnding && waited < kMinigameTimeout) {
        if (engine::Transform* target = MinigameTarget.Get()) {
            _framed = true;
            _framedPoint = target->Position();
            _targetPos = _framedPoint + offset;
        }
        co_await engine::NextFrame();
        if (engine::Time::timeScale > 0.0f) waited += engine::Time::unscaledDeltaTime;
    }
    engine::Time::timeScale = 1.0f;
    EndSlowMotion();
    co_await engine::Seconds(delayAfterMinigame);
    MinigameInProgress = false;
    if (GameManager* game = GameManager::instance.Get())
        if (engine::GameObject* stick = game->joystick.Get()) stick->SetActive(true);
}

void CameraController::StartMinigameCamera() {
    StartRoutine(HandleMinigameCamera());
}

void CameraController::EndMinigame() {
    // Bones of earlier ragdolls still settle while the bar swings: only a contact after this minigame's
    // throw ends it, or the framing would end early and leave the throw's slow motion running.
    if (MinigameInProgress && _minigameThrown) _minigameEnding = true;
}

void CameraController::ApplyTimeScale() {
    // Remember the step itself rather than dividing later, so leaving puts back exactly what was there.
    if (!_slowMotion) {
        _fixedStepBeforeSlowMotion = engine::Time::fixedDeltaTime;
        _slowMotion = true;
    }
    if (MinigameInProgress) _minigameThrown = true;
    engine::Time::timeScale = timeScaleAfterMinigame;
    engine::Time::fixedDeltaTime = _fixedStepBeforeSlowMotion * timeScaleAfterMinigame;
}

void CameraController::EndSlowMotion() {
    if (!_slowMotion) return;
    engine::Time::fixedDeltaTime = _fixedStepBeforeSlowMotion;
    _slowMotion = false;
}

void CameraController::ToggleZoom(bool zoomIn) {
    _executionOffset = zoomIn ? executionCloseOffset : executionFarOffset;
}

void CameraController::OverrideDrawOffsetZ(const Vector3& offset) {
    executeLevelOffsets.drawingPosition.z = offset.z;
}
