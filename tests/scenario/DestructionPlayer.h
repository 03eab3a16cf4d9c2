#pragma once
// Plays the destruction levels through the real scenes: in from the start screen, a tap to start, then
// shots aimed the way a player aims (press, drag, release) at the building, a point, or the sky.

#include "GameRun.h"

#include "engine/core/math/Vector3.h"

#include <string>

namespace DestructionLevel {
class Demo_Weapon;
class GameManager;
}  // namespace DestructionLevel

namespace test {

class DestructionPlayer {
public:
    explicit DestructionPlayer(GameRun& run) : _run(run) {}

    // From the main scene's start screen through the loader into the current destruction level.
    void EnterFromStartScreen();
    // After a level scene opened (load, restart): until its flow controller is waiting for the tap.
    void WaitForLevelScene();
    // The tap that starts the level, then until the weapon is active and unlocked.
    void StartLevel();
    // Both: in from the start screen and the level started, ready for the first shot.
    void EnterAndStart();
    DestructionLevel::GameManager& Game();
    DestructionLevel::Demo_Weapon* Weapon();
    // One shot at the screen centre (where the camera looks: the building's middle); an automatic
    // weapon is held `holdFrames` frames before the release.
    void Shoot(int holdFrames = 1);
    // One shot with the aim dragged onto a world point first.
    void ShootAt(const engine::Vector3& world, int holdFrames = 1);
    // One shot at the sky above the building.
    void ShootIntoTheSky();
    // Shots at the centre until the level is won or the shots are spent; then until the result panel.
    bool WinByShooting();
    // Shots at the centre until a piece of `building` falls on its own (its collapsed piece exists) or the
    // shots are spent; whether it fell.
    bool ShootUntilCollapsed(const std::string& building);
    // No hit's work still under way on any building.
    bool BuildingsSettled();
    void WaitForPanel(const std::string& panel);

private:
    void AimTo(engine::Vector2 target, int holdFrames);
    GameRun& _run;
};

}  // namespace test
