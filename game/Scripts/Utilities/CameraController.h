#pragma once
// The gameplay camera rig, as far as the level flow and the joystick drive it: the per-level view flags
// the level settings push, and the switch between the still draw view and the follow view. The poses and
// the glide to them arrive with the camera rig.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

class CameraController : public engine::Behaviour {
  public:
    static inline engine::Ref<CameraController> instance;

    bool WideLevel = false;
    bool FixedDrawPosition = false;
    bool LockXAxisOnMoveMode = false;
    bool ApplyZOffset = false;

    static void Describe(engine::Fields<CameraController>&) {}

    void Awake() override { instance = this; }

    void ToggleMoveCamera(bool isMoving) { _moving = isMoving; }
    bool IsMoveCamera() const { return _moving; }

  private:
    bool _moving = false;
};
