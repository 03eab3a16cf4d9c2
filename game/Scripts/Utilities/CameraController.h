#pragma once
// The main run's gameplay camera (or, marked as a sub camera, a preview camera). It never jumps: every
// operation only sets a target position and rotation, and once per frame, after all updates, the camera
// glides toward them by positionTweenSpeed and rotationTweenSpeed per second of scaled time.
//
// The glide back from a finisher, boss or minigame framing is the exception: angles gliding on their own
// while the position moves would swing the view off the hero, so a look point glides with the position,
// from the point the framing looked at to the hero view's aim point, and the camera aims at it (no roll)
// until the position has arrived; then the view's own angles hold as at rest.
//
// Views: the draw view (a still overview while the hero stands or a path is drawn), the follow view
// (behind the moving hero, looking ahead), the finisher framing (between the hero double and its victim),
// the minigame framing (on the thrown enemy) and the frozen camera after the hero's death.
//
// It also owns the slow motion after a strong attack: ApplyTimeScale slows game time and the physics
// step together; the minigame framing's end puts both back exactly. The camera's pose is written as a
// local position from world points, so its object sits at the top of the scene or under a parent at the
// origin.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Utilities/CameraOffsets.h"

namespace engine {
template <typename T>
class Fields;
}

class CameraController : public engine::Behaviour {
  public:
    // Rotations come back from the engine in [0, 360) and each angle glides on its own, so a recoil
    // decays at this many degrees per second of scaled time.
    static constexpr float kRecoilDecay = 200.0f;
    // The glide back has arrived once this share of the position's way is left (the hero view's target
    // moves with a running hero, so its distance alone never gets there).
    static constexpr float kGlideBackArrived = 0.01f;
    // The minigame framing ends by itself after this much real time of running game time, for a throw
    // whose ragdoll never touches scenery.
    static constexpr float kMinigameTimeout = 3.0f;

    static inline engine::Ref<CameraController> instance;

    CameraOffsets comboLevelOffsets;
    CameraOffsets executeLevelOffsets;
    float playerForwardOffset = 0.0f;
    float timeScaleAfterMinigame = 1.0f;
    float delayAfterMinigame = 0.0f;
    engine::Vector3 executionCloseOffset;
    engine::Vector3 executionFarOffset;
    engine::Vector3 executionRotation;
    float executionMiddlePoint = 0.5f;  // 0 the hero double, 1 the victim; used clamped
    float positionTweenSpeed = 1.0f;
    float rotationTweenSpeed = 1.0f;
    bool isSubCamera = false;

    bool InMoveMode = false;
    bool InExecutionMode = false;
    bool ExecutingBoss = false;
    bool MinigameInProgress = false;
    engine::Ref<engine::Transform> MinigameTarget;
    // What the held enemy is thrown at: the minigame framing looks from the side away from it, so a wall
    // or container never stands between the camera and the throw.
    engine::Ref<engine::Transform> MinigamePaired;
    bool PlayerStumbling = false;
    bool WideLevel = false;
    bool FixedDrawPosition = false;
    bool MoveModeDisabled = false;
    bool LockXAxisOnMoveMode = false;
    bool ApplyZOffset = false;
    bool Freeze = false;

    static void Describe(engine::Fields<CameraController>& f);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Draw view (false) or follow view (true). Nothing happens on a camera without a hero to frame.
    void ToggleMoveCamera(bool isMoving);
    bool IsMoveCamera() const { return InMoveMode; }

    // The finisher framing; it runs while the camera is in move mode or framing a boss, and both
    // transforms exist. Start* runs it on the camera.
    engine::Routine HandleExecutionCamera(engine::Ref<engine::Transform> player, engine::Ref<engine::Transform> enemy);
    void StartExecutionCamera(engine::Transform* player, engine::Transform* enemy);
    // The minigame framing on MinigameTarget, until a ragdoll bone touches scenery (EndMinigame) or the
    // time-out; then normal time, and after delayAfterMinigame the joystick comes back.
    engine::Routine HandleMinigameCamera();
    void StartMinigameCamera();
    void EndMinigame();

    // Slow motion: time scale and physics step times timeScaleAfterMinigame. A second call while slowed
    // does not slow further.
    void ApplyTimeScale();
    bool InSlowMotion() const { return _slowMotion; }
    // Normal time and the stored physics step again; nothing when not slowed.
    void RestoreTimeScale();

    void ToggleZoom(bool zoomIn);
    void SetRecoil(float recoil) { _recoilAngle = recoil; }
    // Changes the Execute-type record's draw depth, whichever record is in use, until the scene reloads.
    void OverrideDrawOffsetZ(const engine::Vector3& offset);

    // The record in use (Combo, Rampage and Defend levels use comboLevelOffsets).
    const CameraOffsets& Offsets() const { return _useComboOffsets ? comboLevelOffsets : executeLevelOffsets; }
    engine::Vector3 TargetPosition() const { return _targetPos; }
    engine::Vector3 TargetRotation() const { return _targetRot; }
    float RecoilAngle() const { return _recoilAngle; }
    bool InputDetected() const { return _inputDetected; }
    bool GlidingBack() const { return _glidingBack; }
    engine::Vector3 LookPoint() const { return _lookPoint; }
    float GlideBackLeft() const { return _glidingBack ? _glideBackLeft : 0.0f; }
    engine::Transform* Target() const { return _target.Get(); }

  private:
    engine::Vector3 ZPush() const;
    engine::Vector3 FollowPosition() const;
    engine::Vector3 ExecutionPoint(const engine::Transform& player, const engine::Transform& enemy) const;
    engine::Vector3 AimPoint() const;
    void StartGlideBack(const engine::Vector3& lookedAt);
    void GlideBack(float k);
    void EndSlowMotion();

    engine::Ref<engine::Transform> _target;
    engine::Vector3 _targetPos;
    engine::Vector3 _targetRot;
    bool _useComboOffsets = false;
    engine::Vector3 _executionOffset;
    engine::Vector3 _fixedDrawPos;
    float _recoilAngle = 0.0f;
    bool _framed = false;  // a finisher or minigame framing held the camera, looking at _framedPoint
    engine::Vector3 _framedPoint;
    bool _glidingBack = false;
    engine::Vector3 _lookPoint;
    float _glideBackLeft = 0.0f;  // share of the position's way still to go
    bool _minigameEnding = false;
    bool _minigameThrown = false;  // the hit of this minigame has thrown its ragdoll
    bool _inputDetected = false;
    bool _slowMotion = false;
    float _fixedStepBeforeSlowMotion = 0.0f;
};
