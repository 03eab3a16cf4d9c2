// The hero's controls: the drawn path, the joystick and the auto-run, the followers on its trail, the
// stumble, and the movement that jump pads, boosts and the level's end ask for.

#include "game/Scripts/Entities/Player.h"

#include "engine/anim/Animator.h"
#include "game/foundation/GameLayers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/PlayerShared.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/UI/Joystick.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

#include <algorithm>

using engine::Vector3;
using PlayerShared::Camera;
using PlayerShared::kMinStickSqr;
using PlayerShared::ToggleMoveCamera;
using Vantora::State;
using Vantora::StateManager;

namespace {

constexpr float kRayDepth = 100.0f;  // the pointer's world point is taken this far ahead of the camera

bool InPlay() {
    State s = StateManager::currentState;
    return s == State::PreGame || s == State::Game;
}

}  // namespace

// ---- every frame ----

void Player::DrawInput() {
    if (!UseDrawControls || !InPlay() || IsDead) return;
    // Outside Defend levels a new path cannot be drawn while one is walked.
    if (_isMoving && !_inDefendLevel) return;
    engine::LineRenderer* lr = _lr.Get();
    if (!lr) return;
    engine::Vector2 pointer = engine::Input::MousePosition();
    Vector3 pointer3{pointer.x, pointer.y, 0.0f};

    if (engine::Input::GetMouseButtonDown(0)) {
        if (_isMoving) StopMoving(false);
        lr->SetEnabled(true);
        lr->SetPositionCount(1);
        lr->SetPosition(0, GetTransform().Position() + Vector3::up * kLineLift);
        _previousPos = pointer3;
        engine::Time::timeScale = timeScaleDuringDraw;
    }

    if (engine::Input::GetMouseButton(0) && lr->Enabled() &&
        Vector3::Distance(pointer3, _previousPos) / _dpi >= distanceForNextRay) {
        if (engine::Camera* view = engine::Camera::Main()) {
            Vector3 from = view->GetTransform().Position();
            Vector3 toward = view->ScreenToWorldPoint({pointer.x, pointer.y, kRayDepth});
            engine::RaycastHit hit;
            if (engine::Physics::Get().Raycast(from, (toward - from).Normalized(), hit, kRayDepth, lineCheckLM) &&
                hit.layer == Vantora::GameLayers::kGround) {
                Vector3 point{hit.point.x, GetTransform().Position().y, hit.point.z};
                _wayPoints.push_back(point);
                lr->SetPositionCount(_wayIndex + 1);
                lr->SetPosition(_wayIndex, point + Vector3::up * kLineLift);
                _previousPos = pointer3;
                ++_wayIndex;
                if (HapticPlayer* haptics = HapticPlayer::instance.Get()) haptics->PlayDrawHaptic();
            }
        }
    }

    if (engine::Input::GetMouseButtonUp(0)) {
        // Something that stopped time meanwhile (an ad, the settings) keeps it stopped.
        if (engine::Time::timeScale != 0.0f) engine::Time::timeScale = 1.0f;
        if (_wayPoints.empty()) return;
        _isMoving = true;
        Face(_wayPoints[_currentWayPoint] - GetTransform().Position());
        ToggleMoveCamera(true);
        PlayRun();
        SetRunning(true);
        SetMovementSpeed(1.0f);
    }
}

void Player::FollowersStep() {
    std::erase_if(_hostages, [](const engine::Ref<Hostage>& h) { return !h; });
    if (_hostages.empty()) return;
    _positionsHistory.insert(_positionsHistory.begin(), GetTransform().Position());
    // Only entries up to the last follower's gap are ever read.
    size_t keep = static_cast<size_t>(std::max(0, CivilianGap)) * (_hostages.size() - 1) + 1;
    if (_positionsHistory.size() > keep) _positionsHistory.resize(keep);
    if (!_isMoving) return;
    float dt = engine::Time::deltaTime;
    for (size_t i = 0; i < _hostages.size(); ++i) {
        Hostage* hostage = _hostages[i].Get();
        size_t index = std::min(i * static_cast<size_t>(std::max(0, CivilianGap)), _positionsHistory.size() - 1);
        Vector3 target = _positionsHistory[index];
        engine::Transform& t = hostage->GetTransform();
        t.SetPosition(t.Position() + (target - t.Position()) * (CivilianSpeed * dt));
        if ((target - t.Position()).SqrMagnitude() > kMinStickSqr) t.LookAt(target);
    }
}

// ---- physics step ----

void Player::FixedUpdate() {
    // A dead hero is held where it fell, as a busy one is.
    if (IsBusy || IsDead) {
        SetVelocity(Vector3::zero);
        return;
    }
    if (!(movementSpeed > 0.0f)) return;
    if (!UseDrawControls) {
        if (LevelType == ::LevelType::Runner)
            RunnerStep();
        else
            JoystickStep();
        return;
    }
    PathStep();
}

void Player::PathStep() {
    if (!_isMoving) return;
    if (_wayPoints.empty()) {
        _isMoving = false;
        PlayIdleByPistols();
        SetRunning(false);
        return;
    }
    // A 3-D test: on a slope the arrival radius counts height too.
    if (Vector3::Distance(GetTransform().Position(), _wayPoints[_currentWayPoint]) < waypointDistanceTreshold) {
        if (_currentWayPoint == static_cast<int>(_wayPoints.size()) - 1) {
            StopMoving(true);
            return;
        }
        ++_currentWayPoint;
        Face(_wayPoints[_currentWayPoint] - GetTransform().Position());
    }
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    Vector3 forward = GetTransform().Forward();
    rb->SetVelocity({forward.x * movementSpeed, rb->Velocity().y, forward.z * movementSpeed});
}

void Player::JoystickStep() {
    if (!IsOnGround) return;  // nothing is written while airborne
    // A held stick waits out a finisher: the hidden hero would run off and be put back where its double
    // stood when it ends.
    float s = IsExecuting ? 0.0f : movementSpeed * _speedMultiplier;
    Vector3 v{Joystick::Value.x * s, 0.0f, Joystick::Value.y * s};
    engine::Rigidbody* rb = _rb.Get();
    float vy = rb ? rb->Velocity().y : 0.0f;
    if (!_finished && StateManager::currentState == State::Game && v.SqrMagnitude() >= kMinStickSqr) {
        _isMoving = true;
        Face(v);
        if (rb) rb->SetVelocity({v.x, vy, v.z});
        if (StickRunBlocked(v)) {
            SetMovementSpeed(0.0f);
            PlayIdle();
            SetRunning(false);
            return;
        }
        // The legs keep to the pace made: squeezed past a pillar or sliding round its corner the hero
        // runs slower, where the asked pace would run in place.
        SetMovementSpeed(std::min(v.Magnitude(), _stickSpeedMade) / movementSpeed);
        PlayRun();
        SetRunning(true);
        return;
    }
    _stickRunning = false;
    _isMoving = false;
    PlayIdle();
    SetRunning(false);
    if (rb) rb->SetVelocity({v.x, vy, v.z});
}

bool Player::StickRunBlocked(const Vector3& velocity) {
    constexpr float kSmoothing = 0.25f;     // of each frame's measure, so a frame without a step averages out
    constexpr float kBlockedShare = 0.2f;   // of the asked speed: less than this is held up
    constexpr float kBlockedSeconds = 0.15f;
    Vector3 at = GetTransform().Position();
    float asked = Vector3{velocity.x, 0.0f, velocity.z}.Magnitude();
    float dt = engine::Time::deltaTime;
    if (!_stickRunning) {
        // A fresh run starts as made at full speed: the first step has not moved the body yet.
        _stickRunning = true;
        _stickSpeedMade = asked;
        _stickBlockedFor = 0.0f;
    } else if (dt > 0.0f) {
        Vector3 step = at - _stickFrom;
        step.y = 0.0f;
        _stickSpeedMade += (std::min(step.Magnitude() / dt, 2.0f * asked) - _stickSpeedMade) * kSmoothing;
        _stickBlockedFor = _stickSpeedMade < kBlockedShare * asked ? _stickBlockedFor + dt : 0.0f;
    }
    _stickFrom = at;
    return _stickBlockedFor >= kBlockedSeconds;
}

void Player::RunnerStep() {
    // A finished runner stands on the line: the win screen comes a moment later, and running on would
    // carry it past the finish and off the runway's end.
    if (StateManager::currentState != State::Game || _runnerMaxSpeed <= 0.0f || _finished) {
        if (engine::GameObject* trail = runnerTrail.Get()) trail->SetActive(false);
        return;
    }
    float dt = engine::Time::deltaTime;
    float animSpeed = _anim ? _anim->GetFloat("MovementSpeed") : _movementSpeedParam;
    if (animSpeed <= 0.0f) {  // the first running step
        Play("Run");
        if (engine::GameObject* trail = runnerTrail.Get()) trail->SetActive(true);
        ToggleMoveCamera(true);
    }
    _isMoving = true;
    _runnerBoostTimer -= dt;
    engine::Rigidbody* rb = _rb.Get();
    if (_runnerBoostTimer <= 0.0f) {
        _boostEnded = true;
        if (rb) rb->SetKinematic(false);
        _runnerMaxSpeed = runnerSpeed;
        SetMovementSpeed(runnerAnimSpeed);
    } else {
        SetMovementSpeed(runnerBoostAnimSpeed);
    }
    // After a boost the speed falls back to runnerSpeed and then hovers around it.
    if (_runnerSpeed < _runnerMaxSpeed) {
        _boostEnded = false;
        _runnerSpeed += runnerAcceleration * dt;
    } else if (_boostEnded) {
        _runnerSpeed -= runnerDeceleration * dt;
    }

    float h = _lockHorizontalMovement ? 0.0f : engine::Input::GetAxis("Mouse X") * runnerHorizontalSpeed;
    engine::Transform& t = GetTransform();
    Vector3 forward = t.Forward();
    float vy = rb ? rb->Velocity().y : 0.0f;
    Vector3 motion = Vector3{h + forward.x * _runnerSpeed, vy + forward.y * _runnerSpeed, forward.z * _runnerSpeed} * dt;
    Vector3 p = t.Position() + motion;
    if (motion.x > 0.0f && p.x > levelWidth) p.x = levelWidth;
    if (motion.x < 0.0f && p.x < -levelWidth) p.x = -levelWidth;
    t.SetPosition(p);
}

// ---- stumbling ----

engine::Routine Player::Stumble() {
    IsBusy = true;
    _isFalling = true;
    _attacking = false;
    StopMoving(false);
    if (CameraController* camera = Camera()) camera->PlayerStumbling = true;
    Play("Stumble Backwards");
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(true);
    co_await engine::Seconds(delayAfterStumbling);
    GetTransform().SetPositionAndRotation(_startPos, _startRot);
    IsBusy = false;
    _isFalling = false;
    PlayIdleByPistols();
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetKinematic(false);
    _isMoving = false;
    ToggleMoveCamera(false);
}

// ---- movement operations ----

void Player::StopMoving(bool changeCamera) {
    _isMoving = false;
    _wayPoints.clear();
    _currentWayPoint = 0;
    _wayIndex = 1;
    if (engine::LineRenderer* lr = _lr.Get()) lr->SetEnabled(false);
    SetVelocity(Vector3::zero);
    PlayIdleByPistols();
    SetRunning(false);
    if (!changeCamera) return;
    RecordStartPose();
    ToggleMoveCamera(false);
}

void Player::Jump(const Vector3& force) {
    Play("Jump");
    _isMoving = false;
    IsOnGround = false;
    _jumped = true;
    Face({force.x, 0.0f, force.z});
    // The drawn path is kept.
    if (engine::Rigidbody* rb = _rb.Get()) rb->AddForce(force, engine::ForceMode::Impulse);
}

void Player::SpeedBoost(float speedBoost, float duration) {
    _runnerBoostTimer = duration;
    _runnerMaxSpeed = runnerSpeed + speedBoost;
}

void Player::FinalPlatformReached(const Vector3& dir) {
    Face(dir);
    _lockHorizontalMovement = true;
}

void Player::RotateTowardsFinishLine() {
    if (FinishLine* finish = engine::FindObjectOfType<FinishLine>()) {
        Vector3 to = finish->GetTransform().Position() - GetTransform().Position();
        to.y = 0.0f;
        Face(to);
    }
    Play("Run");
    ToggleMoveCamera(true);
}

void Player::ToggleLock(bool locked) {
    engine::Rigidbody* rb = _rb.Get();
    // Keyed on the body's kinematic flag: a lock while already kinematic (a Runner start) does nothing.
    if (!rb || locked == rb->IsKinematic()) return;
    rb->SetKinematic(locked);
    IsBusy = locked;
    StopMoving(!locked);
}
