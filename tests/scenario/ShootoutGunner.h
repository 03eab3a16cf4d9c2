#pragma once
// How the scenario tests play a shoot-out through touches alone: while a first-person gunner is on
// screen, one finger stays down on the nearest living shoot-out enemy, dragging the view onto it (so the
// gun fires at it) and lifting when no enemy is left to shoot, so no bullet goes into the air between
// spawns. Aiming reads the gunner's own turn rate, as a player's hand learns the screen's sensitivity.

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <functional>

class FPSPlayer;
class ShootoutEnemy;

namespace test {

class ShootoutGunner {
  public:
    // The gunner on screen, or null.
    static FPSPlayer* Gunner();
    // The same answer for a scene whose first gunner, found already, is `found`.
    static FPSPlayer* Gunner(FPSPlayer* found);
    // The living shoot-out enemy closest to the gunner's view direction, or null.
    static ShootoutEnemy* NextTarget(const FPSPlayer& gunner);
    // Yaw and pitch (degrees) that put the gunner's crosshair on `point`.
    static engine::Vector2 AnglesTo(const FPSPlayer& gunner, const engine::Vector3& point);

    // One frame of input toward `target` angles: presses when needed and drags by the pixels that turn
    // the view onto them. Call before stepping the frame.
    void AimAt(const FPSPlayer& gunner, engine::Vector2 angles);
    // One frame of play: aims at NextTarget, or lifts when none is left. Call before stepping the frame.
    void Step();
    // The same, with the gunner Gunner() gives this frame.
    void Step(FPSPlayer* gunner);
    void Lift();
    bool FingerDown() const { return _down; }

  private:
    bool _down = false;
    engine::Vector2 _finger;
};

}  // namespace test
