#pragma once
// The flow of one destruction level: a tap starts it (camera move, fade), then the level's one weapon has
// a fixed number of shots to bring a building to the goal share of destroyed voxels. Win and fail panels
// follow the shared states; the only thing saved is the destruction level counter, advanced once per level
// by whichever of the win and a skip comes first.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"

#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class GameObject;
class PlacementCheck;
class Slider;
}  // namespace engine

namespace Shardwell {
class VoxelObject;
}

class AmmoDisplay;
class DestructionLevelData;

namespace DestructionLevel {

class WeaponManager;

class GameManager : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 300;

    engine::AssetRef<DestructionLevelData> levelData;
    engine::Ref<engine::Slider> destructionProgressBar;
    engine::Ref<AmmoDisplay> ammoDisplay;
    engine::Ref<engine::GameObject> blackFadeIn;  // inactive in the scene, with a ScreenFade
    float delayAfterFade = 0.0f;
    float winScreenDelay = 1.0f;
    float failScreenDelay = 2.0f;

    float DestructionGoal = 0.0f;  // percent, from the record at game start
    int Ammo = 0;

    static inline engine::Ref<GameManager> instance;

    static void Describe(engine::Fields<GameManager>& f);
    // At load: the records are given, the scene has a weapon holder, and every record's weapon is a child
    // of it carrying a Demo_Weapon (a level that could not fire would never end).
    static void CheckPlacement(engine::PlacementCheck& check);

    void Awake() override;
    void OnDestroy() override;

    // The gate every shot passes: false when no shot is left; otherwise spends one, tells the display and
    // starts the fail wait on the last.
    bool WeaponFired();
    void UpdateDestructionPercentage(float percentage, Shardwell::VoxelObject* building);
    void LevelCompleted();
    void LevelFailed();
    void SkipLevel();
    void Restart();
    void ReturnToMainScene();

    // For tests and the scripted player.
    bool Started() const { return _started; }
    bool Completed() const { return _levelCompleted; }
    const std::vector<engine::Ref<Shardwell::VoxelObject>>& Buildings() const { return _buildings; }
    const std::vector<float>& DestructionPercentages() const { return _destructionPercentages; }
    // Empty when the scene can start its level; otherwise what is wrong, naming the field.
    std::string SceneFault() const;

private:
    engine::Routine StartSequence();
    engine::Routine WinSequence();
    engine::Routine FailSequence();
    void BeginGame();

    WeaponManager* _weaponManager = nullptr;
    std::vector<engine::Ref<Shardwell::VoxelObject>> _buildings;
    std::vector<float> _destructionPercentages;
    bool _levelCompleted = false;
    bool _counted = false;  // this level already advanced the counter
    bool _started = false;
};

}  // namespace DestructionLevel
