#pragma once
// The main scene's level flow: one per load of the main scene, reached through GameManager::instance.
// Every level is prepared, started, won, lost, revived and left through it; leaving a level advances the
// saved counter and reloads the scene, so each level is a fresh scene.
//
// Timed sequences run in scaled game time (they stand still while the settings screen, the power
// minigame or a full-screen ad hold the scale at 0). The screen cutout (transitionCutout) is open at its
// authored width and covers the screen at size 0; the cover with the hole sits under it (CutoutMask).
//
// Hierarchy it relies on: the first child of its own object is the panel container, whose first child is
// the start screen in use.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"
#include "game/Scripts/Objects/LevelType.h"

#include <functional>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Text;
class UiRect;
}  // namespace engine

class ChasingEnemy;
class FPSPlayer;
class Player;

class GameManager : public engine::Behaviour {
  public:
    static constexpr const char* PREFS_INTRO_TRANSITION_PLAYED = "IntroTransitionPlayed";
    static constexpr int kTargetFrameRate = 300;
    static constexpr float kTransitionTime = 1.0f;     // the opening and closing cutouts last this long
    static constexpr float kLevelInitDelay = 0.1f;     // from InitLevel to the kill totals
    static constexpr float kReloadDelay = 0.1f;        // each of the two waits before a reload
    static constexpr float kChaserFloorHeight = 1.0f;  // chasers this close to the hero's height start

    static inline engine::Ref<GameManager> instance;

    // Tuning, all set in the scene.
    float winScreenDelay = 0.0f;
    float failScreenDelay = 0.0f;
    engine::Ref<engine::UiRect> transitionCutout;
    float transitionDuration = 0.0f;
    float transitionDelay = 0.0f;
    int BaseReward = 0;
    int RewardIncrement = 0;
    int RewardIncrementLevel = 0;  // at least 1
    engine::Ref<engine::GameObject> startScreen;
    engine::Ref<engine::Text> enemyCounter;  // killed/total; its parent is the counter's frame
    engine::Ref<engine::GameObject> outOfAmmoDisplay;
    float delayAfterShootout = 0.0f;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> reviveText;  // shown after a revive until the next touch
    engine::Ref<engine::GameObject> Crosshair;
    engine::Ref<engine::GameObject> AmmoDisplay;
    engine::Ref<engine::GameObject> handAnimation;
    engine::Ref<engine::GameObject> bonusEquipButton;

    bool InTutorialLevel = false;
    // A win or fail sequence has begun and no revive followed.
    bool Finished = false;

    static void Describe(engine::Fields<GameManager>& f);

    void Awake() override;

    // The level number shown to the player: the tutorial counter in a tutorial level, else tutorial counter
    // + level counter - 1 (both agree while the regular counter is still 1).
    static int DisplayedLevel();
    // BaseReward + RewardIncrement per RewardIncrementLevel displayed levels.
    int CashReward() const;

    void InitLevel(bool isTutorial);
    void StartGame();
    // shootoutEnemy: the kill of a shoot-out enemy, the only kind that counts toward the shoot-out's end.
    void EnemyKilled(bool isBoss, bool shootoutEnemy = false);
    bool IsLastEnemy() const { return _totalEnemies == _enemiesKilled + 1; }
    void ShowFinishLine();
    void LevelComplete();
    void LevelFailed(bool outOfAmmo);
    void StartMinigame();
    void EndMinigame(float value);
    void SwitchToFPSPlayer(FPSPlayer* shooter);
    void ActivateChaseEnemies();
    void ReplaceStartScreen(const engine::TemplateRef& screen);
    void ToggleSettingsScreen(bool active);
    // Covers the screen and reloads; a won level advances its counter first. Ignored while one runs.
    // The cover starts closing `holdOpen` seconds later, so what lands on the screen meanwhile is seen.
    void EndLevel(float holdOpen = 0.0f);
    void Restart();
    // Regular levels advance their counter at once (at most once per level); a Boss level counts its boss
    // at the level end instead.
    void SkipLevel();
    // Covers the screen, runs `whileCovered`, waits, uncovers and asks for the banner. Ignored while one
    // runs.
    void TransitionInOut(std::function<void()> whileCovered);
    void ShowBonusEquipScreen();
    void WatchAdAndRevivePlayer();
    void LoadPVPScene();
    void LevelStartTransition();

    int EnemiesKilled() const { return _enemiesKilled; }
    int TotalEnemies() const { return _totalEnemies; }
    int ShootoutEnemiesKilled() const { return _shootoutEnemiesKilled; }
    int ShootoutEnemies() const { return _shootoutEnemies; }
    ::LevelType CurrentLevelType() const { return _levelType; }
    bool TransitionInProgress() const { return _transitionInProgress; }
    bool LevelEndInProgress() const { return _levelEnding; }
    // The kill totals and the counter are set (0.1 s after InitLevel).
    bool LevelInitialised() const { return _levelInitialised; }

  private:
    engine::Routine OpeningTransition();
    engine::Routine HandleLevelInit(bool isTutorial);
    engine::Routine ReturnToDrawMode();
    engine::Routine ShowWinScreen();
    engine::Routine ShowFailScreen();
    engine::Routine LevelEndTransition(float holdOpen);
    engine::Routine PlayInterstitialAndRestart();
    engine::Routine HandleInOutTransition(std::function<void()> whileCovered);
    // Size over t seconds of a cutout that opens (or closes) over transitionDuration.
    float OpenFraction(float t) const;
    void SetCutoutSize(float size);
    void ShowCutout(bool show);
    void AdvanceCounter();
    void WriteCounter();
    engine::Transform* PanelContainer() const;

    std::vector<engine::Ref<ChasingEnemy>> _chaseEnemies;
    engine::Ref<Player> _player;
    engine::Ref<FPSPlayer> _FPSPlayer;
    int _enemiesKilled = 0;
    int _totalEnemies = 0;
    bool _transitionInProgress = false;
    int _shootoutEnemiesKilled = 0;
    int _shootoutEnemies = 0;
    bool _returningFromShootout = false;  // the return to the hero starts once per shoot-out
    engine::Vector3 _playerPos;
    float _cutoutSize = 0.0f;
    ::LevelType _levelType = ::LevelType::Execute;
    bool _skipLevel = false;
    bool _levelEnding = false;
    bool _skipped = false;
    bool _levelInitialised = false;
};
