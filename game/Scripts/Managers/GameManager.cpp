/*
 * Takes one level from scene load to reload. Public entry points check a flag or the current
 * state, then start a routine that waits in game time. InitLevel counts the enemies, StartGame
 * moves the state to Game, and EnemyKilled compares kills with those totals until the level is
 * won. LevelComplete and LevelFailed share the Finished guard and lead to the EndGame or Revive
 * state. EndLevel then closes the cutout, and the state it finds decides whether the saved counter
 * advances before the reload. References are resolved again after a wait, since the object may be
 * gone by then.
 */
#include "game/Scripts/Managers/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/SkinShopManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/DestroyOnInput.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"
#include "game/foundation/UI/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

namespace {

// Does nothing when the reference yields no object, so callers can pass scene fields without
// checking them.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Lists only the fields the scene sets. Runtime state such as Finished, the kill counts and the
// transition flags is left out and starts from its in-class default on each load.
void GameManager::Describe(engine::Fields<GameManager>& f) {
    f.Field("winScreenDelay", &GameManager::winScreenDelay);
    f.Field("failScreenDelay", &GameManager::failScreenDelay);
    f.Field("transitionCutout", &GameManager::transitionCutout);
    f.Field("transitionDuration", &GameManager::transitionDuration);
    f.Field("transitionDelay", &GameManager::transitionDelay);
    f.Field("BaseReward", &GameManager::BaseReward);
    f.Field("RewardIncrement", &GameManager::RewardIncrement);
    f.Field("RewardIncrementLevel", &GameManager::RewardIncrementLevel);
    f.Field("startScreen", &GameManager::startScreen);
    f.Field("enemyCounter", &GameManager::enemyCounter);
    f.Field("outOfAmmoDisplay", &GameManager::outOfAmmoDisplay);
    f.Field("delayAfterShootout", &GameManager::delayAfterShootout);
    f.Field("joystick", &GameManager::joystick);
    f.Field("reviveText", &GameManager::reviveText);
    f.Field("Crosshair", &GameManager::Crosshair);
    f.Field("AmmoDisplay", &GameManager::AmmoDisplay);
    f.Field("handAnimation", &GameManager::handAnimation);
    f.Field("bonusEquipButton", &GameManager::bonusEquipButton);
}

void GameManager::Awake() {
    StateManager::SetState(State::PreGame);
    engine::Time::targetFrameRate = kTargetFrameRate;
    engine::Input::SetMultiTouchEnabled(false);
    // Static callers such as DisplayedLevel reach the manager of the current scene through this,
    // so each load has to replace it.
    instance = this;

    // Both checks below only log. A low RewardIncrementLevel stays in the field and CashReward
    // raises it to 1 when dividing; without a cutout, _cutoutSize stays 0 and the cutout helpers
    // do nothing.
    const std::string& name = GetGameObject().Name();
    // The reward divides the displayed level by it.
    if (RewardIncrementLevel < 1)
        engine::Log::Error(
            "GameManager on '{}': field 'RewardIncrementLevel' must be at least 1, got {}; using 1", name,
            RewardIncrementLevel);
    // The authored width is the fully open size, so it has to be read before a transition shrinks
    // the cutout.
    if (engine::UiRect* cutout = transitionCutout.Get())
        _cutoutSize = cutout->Width();
    else
        engine::Log::Error("GameManager on '{}': field 'transitionCutout' is not set; no screen transitions",
                           name);

    // The flag lasts for one load: when found set it is cleared and the opening is skipped, so the
    // following load plays its own unless the flag is set again.
    if (engine::Prefs::GetInt(PREFS_INTRO_TRANSITION_PLAYED, 0) != 0)
        engine::Prefs::SetInt(PREFS_INTRO_TRANSITION_PLAYED, 0);  // the loading overlay reveals this one
    else
        LevelStartTransition();
}

// With tutorial counter 4, a tutorial level shows 4. Regular levels continue from there: level
// counter 1 gives 4 + 1 - 1 = 4, and level counter 3 gives 6. Without a manager the regular sum is
// used.
int GameManager::DisplayedLevel() {
    GameManager* game = instance.Get();
    int tutorial = LevelManager::CurrentTutorialLevel();
    if (game && game->InTutorialLevel) return tutorial;
    return tutorial + LevelManager::CurrentLevel() - 1;
}

// The reward rises in steps. With BaseReward 50, RewardIncrement 10 and RewardIncrementLevel 5,
// level 5 gives floor(4 / 5) = 0 steps and pays 50, level 6 gives one step and pays 60, and level
// 11 pays 70.
int GameManager::CashReward() const {
    float step = static_cast<float>(std::max(1, RewardIncrementLevel));
    int steps = engine::Mathf::FloorToInt(static_cast<float>(DisplayedLevel() - 1) / step);
    return BaseReward + RewardIncrement * steps;
}

// ---- level set-up and play ----

void GameManager::InitLevel(bool isTutorial) {
    StartRoutine(HandleLevelInit(isTutorial));
}

engine::Routine GameManager::HandleLevelInit(bool isTutorial) {
    // Held as a Ref because it is read again after the wait below.
    engine::Ref<LevelSettings> settings(engine::FindObjectOfType<LevelSettings>());
    if (!settings)
        engine::Log::Error("GameManager: the level has no LevelSettings; playing it as an Execute level");
    // Set before the wait, so DisplayedLevel and AdvanceCounter already pick the right counter
    // while the totals are still being prepared.
    InTutorialLevel = isTutorial;
    // Showing the button also makes StartGame refuse to start from PreGame; ShowBonusEquipScreen
    // opens the way by moving to Menu. ShowWinScreen clears the used flag, so a later level can
    // make the offer again.
    if (!UpgradeManager::BonusEquipScreenUsed() && settings && settings->BonusEquipScreen) {
        Show(handAnimation, false);
        Show(bonusEquipButton, true);
    }
    // A level's own hint shows the first drag itself: one hand on screen, not two.
    if (engine::FindObjectOfType<DestroyOnInput>()) Show(handAnimation, false);

    co_await engine::Seconds(kLevelInitDelay);

    // The scene is counted once, here. Enemies that appear later are in the totals only through
    // the spawners' own figures.
    std::vector<Enemy*> enemies = engine::FindObjectsOfType<Enemy>();
    std::vector<EnemySpawner*> waves = engine::FindObjectsOfType<EnemySpawner>();
    _shootoutEnemies = static_cast<int>(engine::FindObjectsOfType<ShootoutEnemy>().size());
    if (!waves.empty()) {
        // Only the first spawner found is read. With TotalEnemies 10, TotalEnemyIncrease 5 on a
        // level already played and 2 placed enemies, the total is 17; on a first play it is 12.
        EnemySpawner& spawner = *waves.front();
        _totalEnemies = spawner.TotalEnemies +
                        (spawner.LevelAlreadyPlayed() ? spawner.TotalEnemyIncrease : 0) +
                        static_cast<int>(enemies.size());
    } else {
        // Without waves, grenade enemies are left out of the total and a boss adds one. Six placed
        // enemies, one of them with grenades, plus a boss and a shoot-out spawner of 4 give 5 + 1
        // + 4 = 10.
        _totalEnemies = static_cast<int>(std::count_if(enemies.begin(), enemies.end(), [](Enemy* e) {
            return e->GetGameObject().GetComponent<GrenadeEnemy>() == nullptr;
        }));
        if (engine::FindObjectOfType<Boss>()) _totalEnemies += 1;
        // Spawned shoot-out enemies count toward both totals; placed ones only toward the shoot-out's.
        for (ShootoutEnemySpawner* s : engine::FindObjectsOfType<ShootoutEnemySpawner>()) {
            _totalEnemies += s->EnemiesToSpawn;
            _shootoutEnemies += s->EnemiesToSpawn;
        }
    }

    _levelType = settings ? settings->LevelType : ::LevelType::Execute;
    bool counterHidden = _levelType == ::LevelType::Boss || _levelType == ::LevelType::Rescue ||
                         _levelType == ::LevelType::Runner;
    // These level types show no kill count. The text's parent is switched off rather than the
    // text, so the whole frame disappears.
    if (counterHidden) {
        if (engine::Text* counter = enemyCounter.Get())
            if (engine::Transform* frame = counter->GetTransform().Parent())
                frame->GetGameObject().SetActive(false);
    } else {
        WriteCounter();
    }
    _levelInitialised = true;
}

// Starts from Menu, or from PreGame while no bonus offer is showing. Other states return before
// the analytics event, so a second call, which finds Game, cannot report the same level twice.
void GameManager::StartGame() {
    State state = StateManager::currentState;
    bool bonusOffered = bonusEquipButton && bonusEquipButton->ActiveSelf();
    if (!(state == State::Menu || (state == State::PreGame && !bonusOffered))) return;

    GAEventManager::LevelStarted();
    StateManager::SetState(State::Game);
    if (engine::Transform* container = PanelContainer(); container && container->ChildCount() > 0)
        container->GetChild(0)->GetGameObject().SetActive(false);

    // ActivateChaseEnemies works on this list whenever it is called, so a chaser created after
    // this point is not woken by it.
    _chaseEnemies.clear();
    for (ChasingEnemy* chaser : engine::FindObjectsOfType<ChasingEnemy>()) _chaseEnemies.emplace_back(chaser);
    _player = engine::FindObjectOfType<Player>();
    if (Player* player = _player.Get()) player->EnableAlertTrigger();
    ActivateChaseEnemies();
}

// Wakes only chasers on about the hero's floor and never stops one already walking. The limit is
// exclusive: with the hero at height 3, a chaser at 3.5 starts and one at 4 stays put.
void GameManager::ActivateChaseEnemies() {
    Player* player = _player.Get();
    if (!player) return;
    float height = player->GetTransform().Position().y;
    for (auto& ref : _chaseEnemies)
        if (ChasingEnemy* chaser = ref.Get())
            if (std::fabs(chaser->GetTransform().Position().y - height) < kChaserFloorHeight)
                chaser->Walking = true;
}

void GameManager::ReplaceStartScreen(const engine::TemplateRef& screen) {
    if (engine::GameObject* old = startScreen.Get()) {
        old->SetActive(false);
        if (auto* panel = old->GetComponent<Vantora::UI::ActivateOnMultipleStatesPanel>())
            panel->_states.clear();
    }
    engine::Transform* container = PanelContainer();
    if (!container) return;
    engine::GameObject* copy = engine::Instantiate(screen, container);
    if (!copy) return;
    // StartGame hides the container's first child, so the copy must come first. The screen that
    // was first is now at index 1 and is hidden next.
    copy->GetTransform().SetAsFirstSibling();
    if (container->ChildCount() > 1) container->GetChild(1)->GetGameObject().SetActive(false);
}

void GameManager::ShowBonusEquipScreen() {
    StateManager::SetState(State::Menu);
}

// Closing goes to PreGame whatever state was active before, so this belongs to the time before
// StartGame.
void GameManager::ToggleSettingsScreen(bool active) {
    StateManager::SetState(active ? State::Settings : State::PreGame);
    engine::Time::timeScale = active ? 0.0f : 1.0f;
}

// Has to be followed by EndMinigame: at time scale 0 the timed routines of this class make no
// progress until it sets the scale back to 1.
void GameManager::StartMinigame() {
    StateManager::SetState(State::Inventory);
    Show(joystick, false);
    engine::Time::timeScale = 0.0f;
}

void GameManager::EndMinigame(float value) {
    StateManager::SetState(State::Game);
    engine::Time::timeScale = 1.0f;
    // Covers a call made before StartGame has cached the hero, or after the cached one is gone.
    if (!_player) _player = engine::FindObjectOfType<Player>();
    if (Player* player = _player.Get()) player->RagdollForceMultiplier = value;
}

void GameManager::EnemyKilled(bool isBoss, bool shootoutEnemy) {
    ++_enemiesKilled;
    WriteCounter();  // also behind a hidden frame
    // Only the shoot-out's own enemies count toward its end: a finisher that ends after the hero walked
    // into the trigger would otherwise hand back to the hero with an enemy still standing.
    FPSPlayer* shooter = shootoutEnemy ? _FPSPlayer.Get() : nullptr;
    // With three shoot-out enemies, kills 1 and 2 are passed on to the shooter, while kill 3
    // starts the return instead. Without a shooter, a shoot-out kill counts only toward the level
    // total.
    if (shooter) {
        ++_shootoutEnemiesKilled;
        if (_shootoutEnemiesKilled < _shootoutEnemies)
            shooter->EnemyKilled();
        else if (!_returningFromShootout) {
            // Kills during the wait (a late ragdoll, a second enemy in one burst) must not start a second
            // return that would put the hero back again after the level has moved on.
            _returningFromShootout = true;
            StartRoutine(ReturnToDrawMode());
        }
    }
    // A boss kill ends the level even with other enemies standing, for example at 3 of 10. Rescue
    // levels never end through kills.
    if (_levelType != ::LevelType::Rescue && (isBoss || _enemiesKilled >= _totalEnemies)) ShowFinishLine();
}

// A finish line in the scene takes over here and the level is not yet won. Without one the win
// starts at once, and repeated calls are stopped by Finished.
void GameManager::ShowFinishLine() {
    if (FinishLine* finish = engine::FindObjectOfType<FinishLine>())
        finish->Init();
    else
        LevelComplete();
}

void GameManager::SwitchToFPSPlayer(FPSPlayer* shooter) {
    if (CameraController* camera = CameraController::instance.Get()) camera->GetGameObject().SetActive(false);
    if (!_player) _player = engine::FindObjectOfType<Player>();
    if (Player* player = _player.Get()) {
        // ReturnToDrawMode puts the hero back on this spot.
        _playerPos = player->GetTransform().Position();
        player->ToggleShootout(true);
    }
    Show(joystick, false);
    // The shooter is set before the enemies wake, so that even the first kill finds it and counts
    // toward the shoot-out.
    _FPSPlayer = shooter;
    _returningFromShootout = false;
    for (ShootoutEnemy* enemy : engine::FindObjectsOfType<ShootoutEnemy>()) enemy->Activate();
    for (ShootoutEnemySpawner* spawner : engine::FindObjectsOfType<ShootoutEnemySpawner>())
        spawner->StartSpawning();
}

engine::Routine GameManager::ReturnToDrawMode() {
    // A copy, so that the shooter stopped before the wait is also the one destroyed after it, even
    // if _FPSPlayer changes meanwhile.
    engine::Ref<FPSPlayer> shooter = _FPSPlayer;
    if (FPSPlayer* s = shooter.Get()) s->StopShooting = true;
    co_await engine::Seconds(delayAfterShootout);
    if (FPSPlayer* s = shooter.Get()) engine::Destroy(&s->GetGameObject());
    Show(AmmoDisplay, false);
    Show(Crosshair, false);
    Show(joystick, true);
    if (Player* player = _player.Get()) {
        player->ToggleShootout(false);
        player->GetTransform().SetPosition(_playerPos);
    }
    // Comes last, so the camera resumes with the hero already back in place.
    if (CameraController* camera = CameraController::instance.Get()) camera->GetGameObject().SetActive(true);
}

void GameManager::LoadPVPScene() {
    LevelManager::LoadSecondaryScene();
}

// ---- level end, revive and screen transitions ----

void GameManager::LevelStartTransition() {
    StartRoutine(OpeningTransition());
}

// Grows the cutout from 0 to its authored width. With transitionDuration 0.5 it is half open at
// 0.25 s and fully open at 0.5 s, then stays so until it is hidden at about 1 s.
engine::Routine GameManager::OpeningTransition() {
    ShowCutout(true);
    // Ends after kTransitionTime whatever the duration, so a longer duration never fully opens.
    for (float t = 0.0f; t < kTransitionTime;) {
        t += engine::Time::deltaTime;
        SetCutoutSize(_cutoutSize * OpenFraction(t));
        co_await engine::NextFrame();
    }
    ShowCutout(false);
}

void GameManager::LevelComplete() {
    if (!Finished) StartRoutine(ShowWinScreen());
}

engine::Routine GameManager::ShowWinScreen() {
    // Raised before the delay, so a failure reported while the win screen is pending is ignored.
    // ShowFailScreen does the same against a late win.
    Finished = true;
    Show(joystick, false);
    GAEventManager::LevelComplete();
    UpgradeManager::SetBonusEquipScreenUsed(false);
    ExecutionUnlockManager::SetExecutionJustUnlocked(false);
    co_await engine::Seconds(winScreenDelay);
    // LevelEndTransition takes this state as the sign of a won level and advances the counter.
    StateManager::SetState(State::EndGame);
    if (SwordShopManager* swords = engine::FindObjectOfType<SwordShopManager>())
        swords->ShowSwordScreenIfAvailable();
}

void GameManager::LevelFailed(bool outOfAmmo) {
    if (Finished) return;
    if (outOfAmmo) Show(outOfAmmoDisplay, true);
    StartRoutine(ShowFailScreen());
}

engine::Routine GameManager::ShowFailScreen() {
    Finished = true;
    Show(joystick, false);
    GAEventManager::LevelFailed();
    co_await engine::Seconds(failScreenDelay);
    // Leaving from this state does not advance the counter, so the same level is played again.
    StateManager::SetState(State::Revive);
}

void GameManager::WatchAdAndRevivePlayer() {
    AdManager* ads = AdManager::instance.Get();
    if (!ads) {
        engine::Log::Error("GameManager: no ad service to revive with");
        return;
    }
    // The callback may run after this scene has been reloaded; the Ref then yields nothing and the
    // callback returns.
    engine::Ref<GameManager> self(this);
    ads->ShowRewardedVideo(
        [self] {
            GameManager* game = self.Get();
            if (!game) return;
            if (!game->_player) game->_player = engine::FindObjectOfType<Player>();
            if (Player* player = game->_player.Get()) player->Revive();
            // Reopens LevelComplete and LevelFailed, which would otherwise ignore the rest of the
            // revived level.
            game->Finished = false;
            if (FPSPlayer* shooter = game->_FPSPlayer.Get(); shooter && !game->_returningFromShootout) {
                // A gunner that ran dry gets its stock back, or its next press fails the level again. The
                // stick stays away during the shoot-out, and with it the hold until the stick's touch.
                shooter->Revived();
                Show(game->outOfAmmoDisplay, false);
                StateManager::SetState(State::Game);
                return;
            }
            Show(game->joystick, true);
            // Held until the next touch (the stick's first touch lets time run again).
            engine::Time::timeScale = 0.0f;
            Show(game->reviveText, true);
            StateManager::SetState(State::Game);
        },
        {});
}

// The flag is never lowered here; the reload brings a new manager with it unset.
void GameManager::EndLevel(float holdOpen) {
    // A second tap on collect or retry while the screen closes would advance and reload twice.
    if (_levelEnding) return;
    _levelEnding = true;
    StartRoutine(LevelEndTransition(holdOpen));
}

// The first loop leaves the cutout at its current size for holdOpen seconds, and 0 skips it. The
// second closes it over transitionDuration but runs for the full kTransitionTime: with 0.5 the
// screen is covered halfway through and stays so.
engine::Routine GameManager::LevelEndTransition(float holdOpen) {
    ShowCutout(true);
    for (float t = 0.0f; t < holdOpen;) {
        t += engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    for (float t = 0.0f; t < kTransitionTime;) {
        t += engine::Time::deltaTime;
        SetCutoutSize(_cutoutSize * (1.0f - OpenFraction(t)));
        co_await engine::NextFrame();
    }
    // The screen stays covered until the reload.
    if (StateManager::currentState == State::EndGame) {
        // Reached only for a won level. The new counter is flushed before the ad and the reload.
        AdvanceCounter();
        SwordShopManager::SetSwordCollected(false);
        engine::Prefs::Save();
    }
    co_await engine::Seconds(kReloadDelay);
    // A skipped boss may leave in a state other than EndGame, hence the extra flag. A lost boss
    // level meets neither condition and is not counted.
    if (_levelType == ::LevelType::Boss && (StateManager::currentState == State::EndGame || _skipLevel))
        LevelManager::BossKilled();
    Restart();
}

// Reloads without closing the cutout or touching a counter; called directly, it repeats the level
// as saved.
void GameManager::Restart() {
    StartRoutine(PlayInterstitialAndRestart());
}

engine::Routine GameManager::PlayInterstitialAndRestart() {
    // A hidden-skin offer on the next level brings its own interstitial when declined.
    SkinShopManager* skins = engine::FindObjectOfType<SkinShopManager>();
    if (!(skins && skins->NewSkinOnNextLevel()))
        if (AdManager* ads = AdManager::instance.Get()) ads->ShowInterstitial();
    // An interstitial on screen holds game time at 0, and with it this wait.
    co_await engine::Seconds(kReloadDelay);
    LevelManager::ReloadScene();
}

// Only records the skip. _skipLevel is read by LevelEndTransition, so a skipped boss has to leave
// through EndLevel, not through Restart, to be counted.
void GameManager::SkipLevel() {
    // Once per level: each further tap would advance the counter again.
    if (_skipped) return;
    _skipped = true;
    if (_levelType == ::LevelType::Boss)
        _skipLevel = true;  // no counter moves: the reload replays the boss, counted as killed
    else
        AdvanceCounter();  // no flush
}

void GameManager::TransitionInOut(std::function<void()> whileCovered) {
    if (_transitionInProgress) return;
    StartRoutine(HandleInOutTransition(std::move(whileCovered)));
}

// The callback runs about transitionDuration after the request, so it must not hold references to
// the caller's locals.
engine::Routine GameManager::HandleInOutTransition(std::function<void()> whileCovered) {
    _transitionInProgress = true;
    ShowCutout(true);
    for (float t = 0.0f; t < transitionDuration;) {
        t += engine::Time::deltaTime;
        SetCutoutSize(_cutoutSize * (1.0f - OpenFraction(t)));
        co_await engine::NextFrame();
    }
    // The last step of the loop passes transitionDuration, where the clamped fraction is 1 and the
    // size exactly 0, so the change made here is hidden.
    if (whileCovered) whileCovered();
    co_await engine::Seconds(transitionDelay);
    for (float t = 0.0f; t < transitionDuration;) {
        t += engine::Time::deltaTime;
        SetCutoutSize(_cutoutSize * OpenFraction(t));
        co_await engine::NextFrame();
    }
    // Lowered only once the cutout is open again, so two transitions never resize it at the same
    // time.
    _transitionInProgress = false;
    if (AdManager* ads = AdManager::instance.Get()) ads->ToggleBanner(true);
    ShowCutout(false);
}

// ---- helpers ----

float GameManager::OpenFraction(float t) const {
    // Avoids dividing by zero: a duration of 0 or less counts as finished, which means fully open
    // when opening and fully covered when closing. With duration 0.5, t = 0.2 gives 0.4 and t =
    // 0.9 is clamped to 1.
    if (!(transitionDuration > 0.0f)) return 1.0f;
    return engine::Mathf::Clamp01(t / transitionDuration);
}

void GameManager::SetCutoutSize(float size) {
    if (engine::UiRect* cutout = transitionCutout.Get()) cutout->SetSize({size, size});
}

void GameManager::ShowCutout(bool show) {
    if (engine::UiRect* cutout = transitionCutout.Get()) cutout->GetGameObject().SetActive(show);
}

// Only one counter moves per level, and InTutorialLevel picks it, so InitLevel must have run
// first.
void GameManager::AdvanceCounter() {
    if (InTutorialLevel)
        LevelManager::AddTutorialLevel();
    else
        LevelManager::AddLevel();
}

void GameManager::WriteCounter() {
    if (engine::Text* counter = enemyCounter.Get())
        counter->SetText(fmt::format("{}/{}", _enemiesKilled, _totalEnemies));
}

// Relies on child order: another object placed first under the manager would be taken for the
// panel container. Null without children, which callers check.
engine::Transform* GameManager::PanelContainer() const {
    return GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : nullptr;
}
