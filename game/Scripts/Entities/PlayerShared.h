#pragma once
// What the Player's sources share (Player.cpp, PlayerControls.cpp, PlayerCombat.cpp, PlayerFinishers.cpp);
// nothing else includes it.

#include "game/Scripts/Utilities/CameraController.h"

namespace PlayerShared {

inline constexpr float kMinStickSqr = 1e-10f;

inline CameraController* Camera() { return CameraController::instance.Get(); }

inline void ToggleMoveCamera(bool isMoving) {
    if (CameraController* camera = Camera()) camera->ToggleMoveCamera(isMoving);
}

}  // namespace PlayerShared
