/*
 * Runs a GameManager through small built levels and checks what counts as a needed kill, when a
 * level is won or lost, and what then becomes of the game state, the clock, the screens and the
 * saved counters. A test puts settings, enemies and a player into a test::FlowWorld, has InitLevel
 * take its totals from them, calls StartGame, reports kills or calls the manager directly, then
 * steps time with Seconds and reads the result. Much of that result sits in statics such as
 * StateManager, LevelManager and engine::Time, which outlive a world. Where table cases need a
 * world each, the loop therefore calls test::ResetGameState and builds a new f instead of using
 * the fixture's flow.
 */
#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/RescueManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

// GoogleTest constructs a new fixture for each TEST_F, so flow starts fresh in each test but is
// shared by the rows of a table inside one. Table loops that build their own f must create their
// objects through f, because Settings and Progression work on flow.
class GameManagerTest : public ::testing::Test {
  protected:
    // The settings object has to exist before InitLevel runs for the level to be played under the
    // given type.
    LevelSettings* Settings(LevelType type) {
        auto* s = flow.Make<LevelSettings>("Level");
        s->LevelType = type;
        return s;
    }
    // Flattens the recorded progression events into strings in the order they were sent, so one
    // comparison covers content, order and number. The first parameter must hold a string: "Start"
    // on an event named "Level_001" becomes "Start Level_001".
    std::vector<std::string> Progression() {
        std::vector<std::string> out;
        for (const auto& e : flow.services.ProgressAnalytics().Events())
            if (e.kind == "progression")
                out.push_back(std::get<std::string>(e.params[0].value) + " " + e.name);
        return out;
    }
    test::FlowWorld flow;
};

// TotalEnemies and ShootoutEnemies are separate totals, and one object may add to either, both or
// neither. Each row builds a scene and states both numbers.
TEST_F(GameManagerTest, CountsTheKillsNeededByTheLevelsRules) {
    struct Case {
        const char* level;
        std::function<void(test::FlowWorld&)> build;
        int total, shootout;
    };
    const Case cases[] = {
        {"three enemies",
         [](auto& f) {
             // The lambdas take auto&, which makes the type of f dependent, so the compiler needs
             // the word template to read Make<Enemy> as a template call.
             for (int i = 0; i < 3; ++i) f.template Make<Enemy>("E");
         },
         3, 0},
        {"a grenade thrower outside wave levels is not counted",
         [](auto& f) {
             f.template Make<Enemy>("E");
             f.template Make<Enemy>("E");
             f.template Make<GrenadeEnemy>("G");
         },
         2, 0},
        {"a wave level counts its quota and every enemy, throwers included",
         [](auto& f) {
             // The quota of 5 plus the placed enemy and the thrower give 7. TotalEnemyIncrease is
             // set but must not show in the total of a first play.
             auto* w = f.template Make<EnemySpawner>("Waves");
             w->TotalEnemies = 5;
             w->TotalEnemyIncrease = 3;
             f.template Make<Enemy>("E");
             f.template Make<GrenadeEnemy>("G");
         },
         7, 0},
        {"a wave level played before raises its quota",
         [](auto& f) {
             // The stored value is found under the spawner's own name, so the key and the name
             // passed to Make must match. The quota becomes 5 + 3 = 8, and the placed enemy brings
             // the total to 9.
             engine::Prefs::SetInt("Played Waves", 1);
             auto* w = f.template Make<EnemySpawner>("Played Waves");
             w->TotalEnemies = 5;
             w->TotalEnemyIncrease = 3;
             f.template Make<Enemy>("E");
         },
         9, 0},
        {"a boss counts one",
         [](auto& f) {
             f.template Make<Enemy>("E");
             f.template Make<Boss>("B");
         },
         2, 0},
        {"placed shoot-out enemies count toward the shoot-out only, spawned ones toward both",
         [](auto& f) {
             // The level total is 1 enemy + 3 to be spawned = 4; the shoot-out total is 2 placed +
             // 3 to be spawned = 5. The two placed shooters must stay out of the first number.
             f.template Make<Enemy>("E");
             f.template Make<ShootoutEnemy>("S");
             f.template Make<ShootoutEnemy>("S");
             f.template Make<ShootoutEnemySpawner>("Spawner")->EnemiesToSpawn = 3;
         },
         4, 5},
        {"inactive enemies are not found",
         [](auto& f) {
             f.template Make<Enemy>("E");
             // Deactivated before InitLevel counts, so the total stays at 1 although two enemies
             // exist.
             f.template Make<Enemy>("Hidden")->GetGameObject().SetActive(false);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The reset comes before the world and before anything the case stores, so that it clears
        // what the previous row left and not what this row sets up.
        test::ResetGameState();
        test::FlowWorld f;
        GameManager* game = f.MakeGameManager();
        c.build(f);
        // InitLevel must follow the build step: the totals read below come from the objects placed
        // by then.
        f.InitLevel(*game);
        EXPECT_EQ(game->TotalEnemies(), c.total);
        EXPECT_EQ(game->ShootoutEnemies(), c.shootout);
    }
}

// The level type decides whether the counter frame is shown and whether "0/12" is written at the
// start. Where the frame is hidden the text stays empty until the first kill.
TEST_F(GameManagerTest, TheCounterShowsKilledOverTotalExceptInBossRescueAndRunnerLevels) {
    struct Case {
        LevelType type;
        bool shown;
    };
    for (const Case c :
         {Case{LevelType::Execute, true}, Case{LevelType::Combo, true}, Case{LevelType::Boss, false},
          Case{LevelType::Rampage, true}, Case{LevelType::Defend, true}, Case{LevelType::Color, true},
          Case{LevelType::Rescue, false}, Case{LevelType::Runner, false}}) {
        SCOPED_TRACE(ToString(c.type));
        test::ResetGameState();
        test::FlowWorld f;
        GameManager* game = f.MakeGameManager();
        f.Make<LevelSettings>("Level")->LevelType = c.type;
        for (int i = 0; i < 12; ++i) f.Make<Enemy>("E");
        f.InitLevel(*game);
        EXPECT_EQ(game->CurrentLevelType(), c.type);
        EXPECT_EQ(f.counterFrame->ActiveSelf(), c.shown);
        EXPECT_EQ(f.counter->GetText(), c.shown ? "0/12" : "");
        // The first argument tells whether the victim was a boss. An ordinary kill is used here,
        // so that the Boss row counts on like the others.
        game->EnemyKilled(false);
        EXPECT_EQ(f.counter->GetText(), "1/12") << "written behind a hidden frame too";
    }
}

// The total is 3, two enemies and the boss, yet a single kill reported as a boss kill ends a Boss
// level.
TEST_F(GameManagerTest, ABossKillFinishesTheLevelWhileOthersLive) {
    GameManager* game = flow.MakeGameManager();
    Settings(LevelType::Boss);
    flow.Make<Enemy>("E");
    flow.Make<Enemy>("E");
    flow.Make<Boss>("B");
    flow.InitLevel(*game);
    game->StartGame();
    game->EnemyKilled(true);
    EXPECT_TRUE(game->Finished) << "no finish line: the level completes at once";
    EXPECT_EQ(Progression(), (std::vector<std::string>{"Start Level_001", "Complete Level_001"}));
}

// The total is 1, so the first kill wins and the second comes after the win. The counter still
// moves to "2/1", but neither that kill nor the failure reported after it may change the outcome.
TEST_F(GameManagerTest, KillsPastTheTotalMoveTheCounterButStartNoSecondWin) {
    GameManager* game = flow.MakeGameManager();
    Settings(LevelType::Execute);
    flow.Make<Enemy>("E");
    flow.InitLevel(*game);
    game->StartGame();
    game->EnemyKilled(false);
    game->EnemyKilled(false);
    game->LevelFailed(false);
    EXPECT_EQ(flow.counter->GetText(), "2/1");
    // Long enough for the end screen to be due. EndGame rather than Revive shows that the late
    // failure was ignored, and the single Complete event that the win ran once.
    flow.Seconds(2.0f);
    EXPECT_EQ(StateManager::currentState, State::EndGame);
    EXPECT_EQ(Progression(), (std::vector<std::string>{"Start Level_001", "Complete Level_001"}));
}

TEST_F(GameManagerTest, ARescueLevelEndsThroughItsHostagesNotItsKills) {
    GameManager* game = flow.MakeGameManager();
    LevelSettings* level = Settings(LevelType::Rescue);
    // The level object stays inactive while the rescue manager and the hostages are attached.
    // Activating it last lets the manager find both children, which is why TotalHostages is
    // already 2 straight afterwards.
    level->GetGameObject().SetActive(false);
    auto* rescue = level->GetGameObject().AddComponent<RescueManager>();
    flow.Make<Enemy>("E");
    Hostage* a = flow.Make<Hostage>("H1", Vector3::zero, &level->GetGameObject());
    Hostage* b = flow.Make<Hostage>("H2", Vector3::zero, &level->GetGameObject());
    level->GetGameObject().SetActive(true);
    EXPECT_EQ(rescue->TotalHostages(), 2);
    flow.InitLevel(*game);
    game->StartGame();

    // This is the one enemy of the level, so the kill total is reached here, and the level must go
    // on regardless.
    game->EnemyKilled(false);
    EXPECT_FALSE(game->Finished);
    a->Collect();
    a->Collect();  // a hostage is collected once
    EXPECT_FALSE(game->Finished);
    b->Collect();
    EXPECT_TRUE(game->Finished);
}

// Each row gives a state, whether the bonus button is showing, and whether StartGame should act.
// An offered bonus blocks the start in PreGame but not in Menu.
TEST_F(GameManagerTest, StartGameActsOnlyInMenuOrInPreGameWithoutABonusOffer) {
    struct Case {
        State state;
        bool bonusOffered;
        bool starts;
    };
    for (const Case c :
         {Case{State::PreGame, false, true}, Case{State::PreGame, true, false}, Case{State::Menu, true, true},
          Case{State::Game, false, false}, Case{State::Revive, false, false},
          Case{State::Settings, false, false}, Case{State::EndGame, false, false}}) {
        SCOPED_TRACE(fmt::format("{}, bonus {}", Vantora::ToString(c.state), c.bonusOffered));
        test::ResetGameState();
        test::FlowWorld f;
        GameManager* game = f.MakeGameManager();
        Player* hero = f.MakePlayer();
        f.bonusButton->SetActive(c.bonusOffered);
        // Set after the manager is built, because building it puts the state to PreGame.
        StateManager::SetState(c.state);
        game->StartGame();
        // In the State::Game row the state is Game before and after the call, so comparing the
        // state alone would read as a start. The second condition makes that row false, as its
        // starts value expects.
        EXPECT_EQ(StateManager::currentState == State::Game && c.state != State::Game, c.starts);
        EXPECT_EQ(f.startScreen->ActiveSelf(), !c.starts) << "the start screen in use hides";
        // The armed trigger shows that a start also reaches the player, and that a refused one
        // leaves the player alone.
        EXPECT_EQ(hero->AlertTriggerArmed(), c.starts);
    }
}

// Settings are opened from a running game, but closing them leads to PreGame and not back to Game.
// The player has to start again, and that start sends a second Start event for the same level.
TEST_F(GameManagerTest, ClosingTheSettingsReturnsToPreGameAndTheNextStartIsReportedAgain) {
    GameManager* game = flow.MakeGameManager();
    game->StartGame();
    game->ToggleSettingsScreen(true);
    EXPECT_EQ(StateManager::currentState, State::Settings);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    game->ToggleSettingsScreen(false);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    game->StartGame();
    EXPECT_EQ(Progression(), (std::vector<std::string>{"Start Level_001", "Start Level_001"}));
}

TEST_F(GameManagerTest, ThePowerMinigameStopsTimeAndLeavesTheJoystickToTheCamera) {
    GameManager* game = flow.MakeGameManager();
    Player* hero = flow.MakePlayer();
    game->StartGame();
    game->StartMinigame();
    EXPECT_EQ(StateManager::currentState, State::Inventory);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FALSE(flow.joystick->ActiveSelf());
    // The value passed in becomes the hero's ragdoll force multiplier unchanged, while the state
    // and the clock go back to what they were before the minigame.
    game->EndMinigame(2.5f);
    EXPECT_EQ(StateManager::currentState, State::Game);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(hero->RagdollForceMultiplier, 2.5f);
    // EndMinigame must not bring the joystick back, even though play has resumed.
    EXPECT_FALSE(flow.joystick->ActiveSelf());
}

// The hero stands at height 3, and the distance in height decides who walks. Chasers 0.9 above and
// 0.8 below start; one exactly 1.0 above and one 3.0 below do not. The chasers must exist before
// StartGame, which sets them walking.
TEST_F(GameManagerTest, ChasersOnTheHerosFloorStartWalking) {
    struct Case {
        float height;
        bool walks;
    };
    GameManager* game = flow.MakeGameManager();
    flow.MakePlayer({0, 3, 0});
    std::vector<std::pair<ChasingEnemy*, bool>> chasers;
    for (const Case c :
         {Case{3.0f, true}, Case{3.9f, true}, Case{2.2f, true}, Case{4.0f, false}, Case{0.0f, false}})
        chasers.emplace_back(flow.Make<ChasingEnemy>("C", {5, c.height, 0}), c.walks);
    game->StartGame();
    for (auto [chaser, walks] : chasers)
        EXPECT_EQ(chaser->Walking, walks) << "at height " << chaser->GetTransform().Position().y;
}

TEST_F(GameManagerTest, TheShootoutSwitchesToTheGunnerAndTheLastKillReturnsToTheHero) {
    GameManager* game = flow.MakeGameManager();
    Settings(LevelType::Execute);
    Player* hero = flow.MakePlayer({1, 0, 2});
    CameraController* camera = flow.Make<CameraController>("Main Camera");
    ShootoutEnemy* placed = flow.Make<ShootoutEnemy>("Shooter");
    FPSPlayer* gunner = flow.Make<FPSPlayer>("Gunner");
    gunner->ammoBonusPerKill = 2;
    // The Ref turns false once the gunner is destroyed. The raw pointer does not, so after the
    // delay the test asks the Ref and leaves gunner alone.
    engine::Ref<FPSPlayer> gunnerAlive(gunner);
    flow.InitLevel(*game);
    ASSERT_EQ(game->ShootoutEnemies(), 1);
    game->StartGame();

    // Moves the hero away from the spawn point at z = 2 before the switch, so the final position
    // check can tell a return to where the shoot-out began from a return to the start.
    hero->GetTransform().SetPosition({1, 0, 8});
    game->SwitchToFPSPlayer(gunner);
    EXPECT_FALSE(camera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(flow.joystick->ActiveSelf());
    EXPECT_TRUE(hero->IsBusy);
    EXPECT_TRUE(placed->IsActive());

    // The kill arrives through the enemy's own death rather than a direct EnemyKilled call. It is
    // the only shoot-out enemy, so this first kill is also the last, and the bonus of 2 is not
    // paid.
    placed->Die(Vector3::forward);
    EXPECT_EQ(gunner->Ammo(), 0) << "the last shoot-out kill gives no ammunition";
    EXPECT_TRUE(gunner->StopShooting);
    // The two waits bracket the delay: the gunner is still there after 0.4 s and gone after 0.6 s,
    // when the joystick, camera and hero are handed back.
    flow.Seconds(0.4f);
    EXPECT_TRUE(gunnerAlive) << "the gunner stays for delayAfterShootout";
    flow.Seconds(0.2f);
    EXPECT_FALSE(gunnerAlive);
    EXPECT_TRUE(flow.joystick->ActiveSelf());
    EXPECT_TRUE(camera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hero->IsBusy);
    EXPECT_EQ(hero->GetTransform().Position(), Vector3(1, 0, 8)) << "back where the shoot-out began";
}

// The spawner supplies a shoot-out total of 3, and the kills are reported directly with the second
// argument marking them as shoot-out kills. Two kills pay 2 rounds each, making 4; the third ends
// the shooting and leaves the ammunition at 4.
TEST_F(GameManagerTest, ShootoutKillsBeforeTheLastRaiseTheGunnersAmmunition) {
    GameManager* game = flow.MakeGameManager();
    Settings(LevelType::Execute);
    flow.MakePlayer();
    auto* spawner = flow.Make<ShootoutEnemySpawner>("Spawner");
    spawner->EnemiesToSpawn = 3;
    FPSPlayer* gunner = flow.Make<FPSPlayer>("Gunner");
    gunner->ammoBonusPerKill = 2;
    flow.InitLevel(*game);
    game->StartGame();
    game->SwitchToFPSPlayer(gunner);
    game->EnemyKilled(false, true);
    game->EnemyKilled(false, true);
    EXPECT_EQ(gunner->Ammo(), 4);
    EXPECT_FALSE(gunner->StopShooting);
    game->EnemyKilled(false, true);
    EXPECT_EQ(gunner->Ammo(), 4);
    EXPECT_TRUE(gunner->StopShooting);
    EXPECT_EQ(game->ShootoutEnemiesKilled(), 3);
}

// Outside the tutorial the displayed level is the tutorial counter plus the level counter minus 1,
// since both counters start at 1: 4 and 10 give 13. Inside the tutorial it is the tutorial counter
// itself.
TEST_F(GameManagerTest, TheDisplayedLevelRunsOnFromTheTutorialWithoutAGap) {
    struct Case {
        int tutorialCounter, levelCounter;
        bool inTutorial;
        int displayed;
    };
    for (const Case c :
         {Case{1, 1, true, 1}, Case{2, 1, true, 2}, Case{4, 1, false, 4}, Case{4, 10, false, 13},
          Case{4, 4, false, 7}, Case{9, 1, true, 9}, Case{1, 1, false, 1}}) {
        SCOPED_TRACE(fmt::format("tutorial {} level {}", c.tutorialCounter, c.levelCounter));
        test::ResetGameState();
        test::FlowWorld f;
        // Both counters are set after the reset, which would otherwise undo them, and before the
        // manager and the level read them.
        LevelManager::CurrentTutorialLevel() = c.tutorialCounter;
        LevelManager::CurrentLevel() = c.levelCounter;
        GameManager* game = f.MakeGameManager();
        f.InitLevel(*game, c.inTutorial);
        EXPECT_EQ(GameManager::DisplayedLevel(), c.displayed);
    }
}

// The reward is base + increment * ((displayed - 1) / every) in whole-number division. With 100,
// 20 and 5, levels 1 to 5 pay 100 and level 6 pays 120; with 50, 7 and 1, level 3 pays 50 + 7 * 2
// = 64.
TEST_F(GameManagerTest, TheCashRewardGrowsEveryRewardIncrementLevels) {
    struct Case {
        int base, increment, every, displayed, reward;
    };
    for (const Case c : {Case{100, 20, 5, 1, 100}, Case{100, 20, 5, 5, 100}, Case{100, 20, 5, 6, 120},
                         Case{100, 20, 5, 10, 120}, Case{100, 20, 5, 11, 140}, Case{50, 7, 1, 3, 64},
                         Case{10, 5, 3, 1000, 10 + 5 * 333}}) {
        SCOPED_TRACE(fmt::format("displayed level {}", c.displayed));
        test::ResetGameState();
        test::FlowWorld f;
        // In a tutorial level the displayed level equals this counter, so the wanted number can be
        // set directly and InitLevel is told that the level is a tutorial.
        LevelManager::CurrentTutorialLevel() = c.displayed;
        GameManager* game = f.MakeGameManager([&](GameManager& g) {
            g.BaseReward = c.base;
            g.RewardIncrement = c.increment;
            g.RewardIncrementLevel = c.every;
        });
        f.InitLevel(*game, true);
        EXPECT_EQ(game->CashReward(), c.reward);
    }
}

TEST_F(GameManagerTest, ARewardStepOfZeroLevelsIsReportedAndTakenAsOne) {
    // Capturing has to begin before the manager is made, because the bad setting is reported while
    // MakeGameManager runs.
    engine::LogCapture log;
    LevelManager::CurrentTutorialLevel() = 4;
    GameManager* game = flow.MakeGameManager([](GameManager& g) { g.RewardIncrementLevel = 0; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'RewardIncrementLevel' must be at least 1"));
    // A step of 1 is used in place of 0, so displayed level 4 has passed three steps: 100 + 20 * 3
    // = 160.
    EXPECT_EQ(game->CashReward(), 100 + 20 * 3);
}

// The cutout grows to 1000 over transitionDuration but is hidden after one second either way. With
// 2 s it has reached 250 at half a second and is hidden near 500, half open.
TEST_F(GameManagerTest, TheOpeningCutoutOpensOverItsDurationAndEndsAfterOneSecond) {
    struct Case {
        float duration;
        float sizeAtHalfSecond, sizeWhenHidden;
    };
    for (const Case c : {Case{0.5f, 1000.0f, 1000.0f}, Case{2.0f, 250.0f, 500.0f}}) {
        SCOPED_TRACE(c.duration);
        test::ResetGameState();
        test::FlowWorld f;
        f.MakeGameManager([&](GameManager& g) { g.transitionDuration = c.duration; });
        EXPECT_TRUE(f.cutout->GetGameObject().ActiveSelf());
        f.Seconds(0.5f);
        // At 60 frames a second the faster opening grows by 1000 / 30, about 33, per frame, so a
        // tolerance of 40 allows for being one frame off.
        EXPECT_NEAR(f.cutout->Width(), c.sizeAtHalfSecond, 40.0f);
        EXPECT_EQ(f.cutout->Width(), f.cutout->Height());
        f.Seconds(0.55f);
        EXPECT_FALSE(f.cutout->GetGameObject().ActiveSelf()) << "hidden after one second";
        EXPECT_NEAR(f.cutout->Width(), c.sizeWhenHidden, 40.0f);
    }
}

TEST_F(GameManagerTest, AfterLaunchTheMainSceneLeavesTheRevealToTheOverlay) {
    // The stored 1 says that the intro transition has already played. It must be set before the
    // manager is made, which then skips its own opening and puts the value back to 0.
    engine::Prefs::SetInt(GameManager::PREFS_INTRO_TRANSITION_PLAYED, 1);
    flow.MakeGameManager();
    EXPECT_FALSE(flow.cutout->GetGameObject().ActiveSelf());
    // The fallback of -1 separates a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt(GameManager::PREFS_INTRO_TRANSITION_PLAYED, -1), 0);
    EXPECT_EQ(StateManager::currentState, State::PreGame);
    EXPECT_EQ(engine::Time::targetFrameRate, GameManager::kTargetFrameRate);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
}

TEST_F(GameManagerTest, TheInOutTransitionRunsItsActionWhileCoveredAndIgnoresASecondRequest) {
    // Skips the opening cutout, so the cutout seen below belongs to the requested transition
    // alone.
    engine::Prefs::SetInt(GameManager::PREFS_INTRO_TRANSITION_PLAYED, 1);
    GameManager* game = flow.MakeGameManager();
    // No width is negative, so reading 0 later proves that the action ran and measured a closed
    // cutout.
    float sizeWhenRun = -1.0f;
    int runs = 0;
    game->TransitionInOut([&] {
        ++runs;
        sizeWhenRun = flow.cutout->Width();
    });
    // Adds 10 rather than 1, so runs would show which of the two actions had been executed. This
    // one is dropped, not queued: runs is still 1 at the end.
    game->TransitionInOut([&] { runs += 10; });
    EXPECT_TRUE(game->TransitionInProgress());
    flow.Seconds(0.55f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sizeWhenRun, 0.0f) << "the screen is covered";
    flow.Seconds(0.2f);
    EXPECT_TRUE(flow.cutout->GetGameObject().ActiveSelf()) << "covered for transitionDelay";
    flow.Seconds(0.6f);
    EXPECT_FALSE(game->TransitionInProgress());
    EXPECT_FALSE(flow.cutout->GetGameObject().ActiveSelf());
    EXPECT_EQ(flow.cutout->Width(), 1000.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(GameManagerTest, TheWinSequenceClearsTheOffersAndChoosesTheSwordOrTheWinScreen) {
    for (bool sword : {false, true}) {
        SCOPED_TRACE(sword ? "sword collected" : "no sword");
        test::ResetGameState();
        test::FlowWorld f;
        // Both flags and the sword pickup are set up front. LevelComplete must clear the two
        // offers at once, before any time passes, while the pickup survives to choose the screen.
        UpgradeManager::SetBonusEquipScreenUsed(true);
        ExecutionUnlockManager::SetExecutionJustUnlocked(true);
        SwordShopManager::SetSwordCollected(sword);
        GameManager* game = f.MakeGameManager();
        auto* shop = f.Make<SwordShopManager>("Sword Shop");
        shop->winScreen = f.Child("Win Screen", nullptr, false);
        shop->swordScreen = f.Child("Sword Screen", nullptr, false);
        game->StartGame();
        game->LevelComplete();
        EXPECT_FALSE(UpgradeManager::BonusEquipScreenUsed());
        EXPECT_FALSE(ExecutionUnlockManager::ExecutionJustUnlocked());
        EXPECT_FALSE(f.joystick->ActiveSelf());
        // The checks at 0.9 s and 1.1 s bracket the delay: the state is still Game at the first
        // and EndGame at the second, when one of the two screens is up.
        f.Seconds(0.9f);
        EXPECT_EQ(StateManager::currentState, State::Game) << "the win screen waits winScreenDelay";
        f.Seconds(0.2f);
        EXPECT_EQ(StateManager::currentState, State::EndGame);
        EXPECT_EQ(shop->swordScreen->ActiveSelf(), sword);
        EXPECT_EQ(shop->winScreen->ActiveSelf(), !sword);
    }
}

// The notice depends on the argument and appears in the same call, while the change to Revive
// follows within 1.1 s for both kinds of failure.
TEST_F(GameManagerTest, AFailureShowsTheOutOfAmmoNoticeOnlyWhenOutOfAmmo) {
    for (bool outOfAmmo : {false, true}) {
        test::ResetGameState();
        test::FlowWorld f;
        GameManager* game = f.MakeGameManager();
        game->StartGame();
        game->LevelFailed(outOfAmmo);
        EXPECT_EQ(f.outOfAmmo->ActiveSelf(), outOfAmmo);
        f.Seconds(1.1f);
        EXPECT_EQ(StateManager::currentState, State::Revive);
    }
}

// The level end's counters, with the scene list's one scene reloaded at its end.
TEST_F(GameManagerTest, TheLevelEndAdvancesOnlyAWonLevelAndCountsAWonOrSkippedBoss) {
    // The counters start at 1, 1 and 0. A won or skipped level advances the counter of its own
    // kind, tutorial or regular; a skipped boss is the exception, adding to the bosses while the
    // level counter stays at 1.
    struct Case {
        const char* what;
        LevelType type;
        bool tutorial, won, skip;
        int tutorialAfter, levelAfter, bossesAfter;
    };
    const Case cases[] = {
        {"won tutorial", LevelType::Execute, true, true, false, 2, 1, 0},
        {"won regular", LevelType::Execute, false, true, false, 1, 2, 0},
        {"retried regular", LevelType::Execute, false, false, false, 1, 1, 0},
        {"skipped regular", LevelType::Execute, false, false, true, 1, 2, 0},
        {"skipped tutorial", LevelType::Execute, true, false, true, 2, 1, 0},
        {"won boss", LevelType::Boss, false, true, false, 1, 2, 1},
        {"retried boss", LevelType::Boss, false, false, false, 1, 1, 0},
        {"skipped boss", LevelType::Boss, false, false, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetGameState();
        test::FlowWorld f;
        // With a single builder the scene list has one entry, so whichever level comes next, the
        // load at the end goes to that scene.
        test::UseSceneBuilders(f.world, {[](engine::Scene&) {}});
        f.world.LoadSceneNow(0);
        SwordShopManager::SetSwordCollected(true);
        GameManager* game = f.MakeGameManager();
        f.Make<LevelSettings>("Level")->LevelType = c.type;
        f.InitLevel(*game, c.tutorial);
        game->StartGame();
        if (c.won) {
            game->LevelComplete();
            f.Seconds(1.1f);
        } else {
            game->LevelFailed(false);
            f.Seconds(1.1f);
            // Skipping twice must count once: the skipped boss row expects 1 boss, and the skipped
            // regular row level 2, not 3.
            if (c.skip) game->SkipLevel();
            if (c.skip) game->SkipLevel();
        }
        // Taken just before the end, so that earlier loads, such as the one above, do not enter
        // the comparison.
        int loads = f.world.Scenes().LoadCount();
        game->EndLevel();
        // The repeated call must neither advance a counter again nor load a second time.
        game->EndLevel();
        f.Seconds(1.5f);
        EXPECT_EQ(LevelManager::CurrentTutorialLevel(), c.tutorialAfter);
        EXPECT_EQ(LevelManager::CurrentLevel(), c.levelAfter);
        EXPECT_EQ(LevelManager::BossesKilled(), c.bossesAfter);
        EXPECT_EQ(SwordShopManager::SwordCollected(), !c.won) << "a won level clears the sword pickup";
        EXPECT_EQ(f.world.Scenes().LoadCount(), loads + 1);
    }
}

}  // namespace
