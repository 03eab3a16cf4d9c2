#pragma once
// The hero, as far as the level flow needs it so far: the flags other parts read, the level settings it
// takes, its level end, death and revive. Until the hero's movement and combat land it is a stand-in
// body: a touch kills an enemy or a boss and collects a hostage, and the joystick walks it on the ground.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Fields.h"
#include "game/Scripts/Objects/LevelType.h"

namespace engine {
class Collider;
}

class Player : public engine::Behaviour {
  public:
    float moveSpeed = 6.0f;  // units per second at full stick

    // Copied in by the level's settings before the first frame.
    ::LevelType LevelType = ::LevelType::Execute;
    bool DisableStumbling = false;
    bool UseDrawControls = false;

    bool IsExecuting = false;
    bool IsBusy = false;
    bool IsOnGround = true;
    bool IsUsingPistols = false;
    bool IsDead = false;
    float RagdollForceMultiplier = 1.0f;

    static void Describe(engine::Fields<Player>& f) { f.Field("moveSpeed", &Player::moveSpeed, 6.0f); }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsMoving() const { return _moving; }
    bool AlertTriggerArmed() const { return _alertArmed; }
    bool IsFinished() const { return _finished; }

    // Arms the alert sphere at the start of the run.
    void EnableAlertTrigger() { _alertArmed = true; }
    // True holds the hero still and busy while the first-person shoot-out runs.
    void ToggleShootout(bool enabled);
    // The hero has arrived at the level's end (the finish line hands over where the elevator stands).
    void EndLevel(const engine::Vector3& elevatorPos);
    void Die();
    void Revive();

  private:
    bool _alertArmed = false;
    bool _finished = false;
    bool _moving = false;
};
