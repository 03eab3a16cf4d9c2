/*
 * Runs a destruction level from the first tap to its win or fail state. Awake links the buildings
 * and starts a routine that waits for the tap, plays the fade and then calls BeginGame, which
 * copies goal and shots from the current record. From then on two inputs drive the flow: shots
 * passing through WeaponFired and destruction reports from the buildings. A win and a failure each
 * wait in their own routine before setting the shared state, and _levelCompleted decides between
 * them when both are pending.
 */
#include "game/Scripts/DestructionLevels/GameManager.h"

#include "game/Scripts/Data/DestructionLevelData.h"
#include "game/Scripts/DestructionLevels/Demo_Weapon.h"
#include "game/Scripts/DestructionLevels/WeaponManager.h"
#include "game/Scripts/UI/AmmoDisplay.h"
#include "game/Scripts/Utilities/MoveToTarget.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "game/voxel/VoxelObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/transition/ScreenFade.h"

#include <fmt/format.h>

using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

namespace DestructionLevel {

// The default values repeat the member initialisers in the header, so change both together.
void GameManager::Describe(engine::Fields<GameManager>& f) {
    f.Field("levelData", &GameManager::levelData);
    f.Field("destructionProgressBar", &GameManager::destructionProgressBar);
    f.Field("ammoDisplay", &GameManager::ammoDisplay);
    f.Field("blackFadeIn", &GameManager::blackFadeIn);
    f.Field("delayAfterFade", &GameManager::delayAfterFade, 0.0f);
    f.Field("winScreenDelay", &GameManager::winScreenDelay, 1.0f);
    f.Field("failScreenDelay", &GameManager::failScreenDelay, 2.0f);
    f.Method("SkipLevel", &GameManager::SkipLevel);
    f.Method("Restart", &GameManager::Restart);
    f.Method("ReturnToMainScene", &GameManager::ReturnToMainScene);
    f.Method("LevelFailed", &GameManager::LevelFailed);
}

// The code after each Fail uses data, holder or child without testing it again, so it relies on
// Fail not returning.
void GameManager::CheckPlacement(engine::PlacementCheck& check) {
    engine::AssetRef<DestructionLevelData> data;
    if (!check.Read("levelData", data) || !data)
        check.Fail("levelData", "is not set: the level has no records to take its goal, weapon and shots from");
    const std::optional<engine::PlacedObject> holder = check.FindInFile<WeaponManager>();
    if (!holder)
        check.Fail("levelData", data.Path() + ": the scene holds no WeaponManager to carry the levels' weapons");
    for (size_t i = 0; i < data->levels.size(); ++i) {
        // The weapon's enum value is used directly as a child index under the WeaponManager, so
        // the order of its children must match the enum.
        const int weapon = static_cast<int>(data->levels[i].weapon);
        const std::optional<engine::PlacedObject> child = holder->Child(weapon);
        const std::string where = fmt::format("{}, field 'levels[{}].weapon': weapon {}", data.Path(), i, weapon);
        if (!child)
            check.Fail("levelData", fmt::format("{} has no child under WeaponManager '{}' (it holds {})", where,
                                                holder->Name(), holder->ChildNames()));
        if (!child->Has<Demo_Weapon>())
            check.Fail("levelData", fmt::format("{} is '{}' under WeaponManager '{}', which has no Demo_Weapon; "
                                                "the level could never fire",
                                                where, child->Name(), holder->Name()));
    }
}

void GameManager::Awake() {
    engine::Time::targetFrameRate = kTargetFrameRate;
    engine::Input::SetMultiTouchEnabled(false);
    StateManager::SetState(State::PreGame);
    instance = this;

    for (Shardwell::VoxelObject* building : engine::FindObjectsOfType<Shardwell::VoxelObject>()) {
        _buildings.emplace_back(building);
        engine::Ref<GameManager> self(this);
        // The callback holds a weak reference, so a building that reports after this manager is
        // gone finds nothing to call.
        building->onDestructionPercentage->Connect([self](float share, Shardwell::VoxelObject* sender) {
            if (GameManager* game = self.Get()) game->UpdateDestructionPercentage(share, sender);
        });
    }
    // Runs parallel to _buildings: index i in both lists means the same building, so neither may
    // be reordered or shortened alone.
    _destructionPercentages.assign(_buildings.size(), 0.0f);
    _weaponManager = engine::FindObjectOfType<WeaponManager>(true);

    const std::string fault = SceneFault();
    if (!fault.empty()) {
        // A data error: the level cannot start its weapon, so it never starts.
        engine::Log::Error("{}", fault);
        return;
    }
    StartRoutine(StartSequence());
}

void GameManager::OnDestroy() {
    // Clears the shared reference only if it still points here; a newer manager that has already
    // taken it over stays registered.
    if (instance.Get() == this) instance = {};
}

// The order of tests matters: GetCurrentLevel is asked for only after the records are known to
// exist and hold a level, and the weapon index only after the WeaponManager is found. With 3
// children, weapons 0 to 2 pass.
std::string GameManager::SceneFault() const {
    const std::string where = fmt::format("DestructionLevel.GameManager on '{}'", GetGameObject().Name());
    const DestructionLevelData* data = levelData.Get();
    if (!data) return where + ": field 'levelData' is not set";
    if (data->levels.empty()) return where + ": field 'levelData': 'levels' holds no level";
    if (!_weaponManager) return where + ": the scene has no WeaponManager";
    const int weapon = static_cast<int>(data->GetCurrentLevel().weapon);
    if (weapon < 0 || weapon >= _weaponManager->GetTransform().ChildCount())
        return fmt::format("{}: field 'levelData': the level's 'weapon' {} has no child under WeaponManager '{}'",
                           where, weapon, _weaponManager->GetGameObject().Name());
    return {};
}

engine::Routine GameManager::StartSequence() {
    // Waits for the first press, however long it takes; until then the level stays in PreGame.
    co_await engine::Until([] { return engine::Input::GetMouseButtonDown(0); });
    if (engine::Camera* camera = engine::Camera::Main())
        if (auto* move = camera->GetComponent<MoveToTarget>()) move->Move();
    // The camera move is started and not waited for. The wait covers the fade as well: a delay of
    // 0.5 with a fade-in of 1 second begins the game after 1.5 seconds, and without a fade object
    // after 0.5.
    float wait = delayAfterFade;
    if (engine::GameObject* fade = blackFadeIn.Get()) {
        fade->SetActive(true);
        if (auto* screenFade = fade->GetComponent<engine::ScreenFade>()) wait += screenFade->InTime();
    }
    co_await engine::Seconds(wait);
    BeginGame();
}

void GameManager::BeginGame() {
    StateManager::SetState(State::Game);
    // The record is used without a null test because Awake starts this sequence only when
    // SceneFault finds nothing wrong.
    const DestructionLevel::Level& level = levelData.Get()->GetCurrentLevel();
    DestructionGoal = level.destructionGoal;
    _weaponManager->ChangeWeapon(static_cast<int>(level.weapon));
    Ammo = level.ammo;
    if (AmmoDisplay* display = ammoDisplay.Get()) display->SetStartingAmmo(Ammo, level.ammoIcon);
    // Set last, so destruction reports are ignored until goal, weapon and shots are in place.
    _started = true;
}

bool GameManager::WeaponFired() {
    if (Ammo <= 0) return false;
    --Ammo;
    if (AmmoDisplay* display = ammoDisplay.Get()) display->ShotFired();
    // The refusal above at zero means this is reached once per supply of shots. The level is not
    // lost yet: the last shot can still win during the fail delay.
    if (Ammo == 0) StartRoutine(FailSequence());
    return true;
}

// Percentage is a share from 0 to 1, while DestructionGoal is in percent, hence the factor 0.01.
// Reports that arrive before the start or after the win are dropped and not stored.
void GameManager::UpdateDestructionPercentage(float percentage, Shardwell::VoxelObject* building) {
    // Before the game starts there is no goal to measure against (a goal of 0 would win at once).
    if (_levelCompleted || !_started) return;
    float sum = 0.0f;
    for (size_t i = 0; i < _buildings.size(); ++i) {
        if (_buildings[i].Get() == building) _destructionPercentages[i] = percentage;
        sum += _destructionPercentages[i];
    }
    const float goal = DestructionGoal * 0.01f;
    if (engine::Slider* bar = destructionProgressBar.Get()) {
        const float average = _buildings.empty() ? 0.0f : sum / float(_buildings.size());
        // The bar runs from 1 down to 0 as the average over all buildings nears the goal. With a
        // goal of 80 and two buildings at 0.4 and 0, the average is 0.2 and the bar shows 1 - 0.2
        // / 0.8 = 0.75.
        bar->SetValue(goal > 0.0f ? 1.0f - average / goal : 0.0f);
    }
    // The win looks at the reporting building alone, not at the average the bar shows: one
    // building at 0.8 meets a goal of 80 whatever the others have lost.
    if (percentage >= goal) LevelCompleted();
}

void GameManager::LevelCompleted() {
    if (_levelCompleted) return;
    _levelCompleted = true;
    // Kept apart from _levelCompleted because SkipLevel also advances the counter, without
    // completing the level.
    if (!_counted) {
        _counted = true;
        LevelManager::AddDestructionLevel();
    }
    StartRoutine(WinSequence());
}

engine::Routine GameManager::WinSequence() {
    co_await engine::Seconds(winScreenDelay);
    StateManager::SetState(State::EndGame);
}

void GameManager::LevelFailed() { StartRoutine(FailSequence()); }

engine::Routine GameManager::FailSequence() {
    co_await engine::Seconds(failScreenDelay);
    // Tested after the wait, not before it, so a win reached in the meantime keeps the Revive
    // state from replacing it.
    if (!_levelCompleted) StateManager::SetState(State::Revive);
}

void GameManager::SkipLevel() {
    // One advance per level: a skip after the win has been counted already.
    if (!_counted) {
        _counted = true;
        LevelManager::AddDestructionLevel();
    }
    LevelManager::LoadMainScene();
}

void GameManager::Restart() { LevelManager::ReloadScene(); }

void GameManager::ReturnToMainScene() { LevelManager::LoadMainScene(); }

}  // namespace DestructionLevel
