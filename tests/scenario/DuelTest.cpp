// The duel through the real scenes: from the main scene's button into the duel, the fight with the duel
// stick, the timing gauge and the finishing move, the win and fail screens, the restart with its reward
// and interstitial, and the way back; the button's remote modes; the fighters' hits and kills.

#include "DuelSteps.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/SkinnedMesh.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GAEventManager.h"
#include "game/Scripts/Managers/InternetConnectionChecker.h"
#include "game/Scripts/_PVP/ExecutionEnemy.h"
#include "game/Scripts/_PVP/ExecutionPlayer.h"
#include "game/Scripts/_PVP/Joystick.h"
#include "game/Scripts/_PVP/Lenscourt.h"
#include "game/Scripts/_PVP/Sword.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Vantora::CurrencyManager;
using Vantora::State;
using namespace test;

// The main scene and the duel scene both keep a stick at this path, so the scene loaded at the
// time decides which one a check sees. In the main scene it is hidden for as long as the highlight
// is up.
const std::string kMainStick = "Canvas/Joystick";
const std::string kHighlight = "Canvas/Safe Area/Start Screen/Duel Highlight";

// A fighter without a label gives a readable placeholder, so a check for an expected name fails
// with a message rather than on a null pointer.
std::string LabelOf(Duel::Character& fighter) {
    engine::Text* label = fighter.GetComponentInChildren<engine::Text>(true);
    return label ? label->text : "(no label)";
}

// Null when the fighter carries no sword. The tests below call Touch on the result unchecked, so
// use it only on fighters that have one.
Duel::Sword* SwordOf(Duel::Character& fighter) { return fighter.GetComponentInChildren<Duel::Sword>(true); }

TEST(Duel, FromTheMainButtonThroughAWonDuelToItsRewardAndBack) {
    GameRun run;
    StartWithDuelMode(run, 3, "2");  // displayed level 6: interstitials are due
    EXPECT_TRUE(run.IsShown(kDuelButton));
    EXPECT_FALSE(run.IsShown(kDuelButton + "/Lock"));
    EXPECT_TRUE(run.IsShown(kHighlight)) << "a first-time player is pushed toward the duel";
    EXPECT_FALSE(run.IsShown(kMainStick));
    // The baseline for each coin check in this test: still the same on the win screen, then 150
    // more after the restart and after going home.
    int coins = CurrencyManager::Coins();

    OpenDuel(run);
    // The duel counts as played as soon as it opens, before any fight. This is also what keeps the
    // highlight away when the test returns to the main scene.
    EXPECT_EQ(run.Saved(Duel::GameManager::PREFS_PVP_PLAYED), 1);
    EXPECT_EQ(run.TextOf(kDuelStart + "Level"), "LEVEL 3") << "the regular counter itself";
    NameAndFight(run, "Ann");
    // These pointers stay usable through the finishing move because the fighters are only switched
    // off for it, not destroyed. The restart loads the scene again, so neither may be used after
    // that.
    Duel::Player* human = DuelHuman();
    Duel::Enemy* enemy = DuelComputer();
    ASSERT_TRUE(human && enemy);
    EXPECT_EQ(LabelOf(*human), "Ann");
    EXPECT_NE(LabelOf(*enemy), "AI") << "a name from the list";
    EXPECT_FALSE(LabelOf(*enemy).empty());
    EXPECT_EQ(engine::Prefs::GetString(Duel::GameManager::PREFS_PLAYER_NAME), "Ann");
    // The computer's look is one of the record's, sunglasses and all.
    auto* body = enemy->GetComponent<engine::SkinnedMeshRenderer>();
    // A missing mesh becomes an empty name, which fails the next check instead of crashing the
    // test.
    std::string mesh = body->SharedMesh() ? body->SharedMesh()->Name() : "";
    EXPECT_TRUE(mesh == "Duel Red" || mesh == "Duel Black") << mesh;
    EXPECT_NE(engine::FindObjectOfType<InternetConnectionChecker>(), nullptr) << "the duel's connectivity watchdog";
    std::vector<std::string> events = run.DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "PVP_Games_Played_1"), events.end());

    ASSERT_TRUE(FightUntilComputerFalls(run));
    // FightUntilComputerFalls looks for the death only between pushes of 24 frames, then runs one
    // more to release the stick. The slow motion therefore has to last beyond the kill by up to
    // about 24 frames, until the gauge is tapped.
    EXPECT_EQ(engine::Time::timeScale, human->slowMoTimeScale) << "the kill slows the game";
    EXPECT_FALSE(run.IsShown("Canvas/Joystick")) << "the stick is off";
    // Halfway along the gauge counts as a hit and starts the finishing move; the test of a missed
    // gauge taps at 0.05 instead.
    TapGaugeAt(run, 0.5f);
    float tapped = engine::Time::time;
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    Duel::ExecutionPlayer* executioner = engine::FindObjectOfType<Duel::ExecutionPlayer>();
    ASSERT_NE(executioner, nullptr) << "a finishing move plays";
    // Read from the state playing now, while the puppet is still there, so the expected wait below
    // follows the move on screen and not a fixed number.
    float clip = executioner->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).length;
    EXPECT_NE(engine::FindObjectOfType<Duel::ExecutionEnemy>(), nullptr);
    EXPECT_FALSE(human->GetGameObject().ActiveSelf()) << "the puppets stand in for both fighters";
    EXPECT_FALSE(enemy->GetGameObject().ActiveSelf());
    EXPECT_EQ(Lenscourt::instance->Targets().size(), 2u) << "the camera frames the two puppets";

    ASSERT_TRUE(run.RunUntil([&] { return human->GetGameObject().ActiveSelf(); }, 600));
    // With a clip of 2 s and a delay of 0.5 s the human would be due back 2.5 s after the tap. The
    // tolerance of two and a half frames, about 0.04 s at 60 frames a second, allows for the wait
    // being checked in whole frames.
    EXPECT_NEAR(engine::Time::time - tapped, clip + human->delayAfterExecution, 2.5f * GameRun::kFrame)
        << "back after the clip and the delay, in game time";
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }, 600));
    EXPECT_TRUE(Lenscourt::instance->Targets().empty());
    // The state changes first; the win screen gets a few frames to come up before its text is read
    // and its button tapped.
    run.Frames(12);
    EXPECT_EQ(run.TextOf(kDuelWin + "Reward"), "+150");
    EXPECT_EQ(CurrencyManager::Coins(), coins) << "nothing is paid before the restart";

    // Counted before the tap, so that a scene load which did not wait for the ad would show up as
    // a higher number.
    int loads = run.SceneLoads();
    run.Tap(kDuelWin + "Restart Button");
    ASSERT_TRUE(run.RunUntil([&] { return run.services.Ads().CurrentShowing() != nullptr; }, 30))
        << "a restart offers an interstitial";
    run.Seconds(1.0f);
    EXPECT_EQ(run.SceneLoads(), loads) << "held while the ad is on screen";
    // Closing the ad is what lets the restart go on: the new scene load and the payment are both
    // looked for only after it.
    ASSERT_TRUE(run.services.Ads().CloseAd());
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneLoads() > loads; }, 30));
    EXPECT_EQ(CurrencyManager::Coins(), coins + 150) << "the reward, once";
    ASSERT_TRUE(run.RunUntil([&] { return run.IsShown(kDuelStart + "Fight Button"); }, 60));
    EXPECT_EQ(run.SceneIndex(), 2) << "a new duel";
    // Looked up in the newly loaded scene. The name typed for the first duel was saved when the
    // fight began and has to survive the reload.
    engine::InputField* field = run.Find(kDuelStart + "Name Field")->GetComponent<engine::InputField>();
    EXPECT_EQ(field->GetText(), "Ann") << "the saved name is offered again";

    run.Tap(kDuelStart + "Home Button");
    run.WaitForLevel();
    run.Frames(4);
    // Leaving the second duel without fighting it neither pays the reward again nor takes it back.
    EXPECT_EQ(CurrencyManager::Coins(), coins + 150);
    EXPECT_TRUE(run.IsShown(kDuelButton));
    EXPECT_FALSE(run.IsShown(kHighlight)) << "played once: never pushed again";
    EXPECT_TRUE(run.IsShown(kMainStick));
}

TEST(Duel, ALostDuelFallsAsARagdollToTheFailScreenAndHomePaysNothing) {
    GameRun run;
    // Saved before the launch, so the main scene already knows of an earlier duel when it decides
    // whether to show the highlight.
    run.Save(Duel::GameManager::PREFS_PVP_PLAYED, 1);
    StartWithDuelMode(run, 1, "2");
    EXPECT_FALSE(run.IsShown(kHighlight));
    int coins = CurrencyManager::Coins();
    OpenDuel(run);
    // With an empty name the helper leaves the field untouched and goes straight to the fight
    // button, so the label has to fall back to a default.
    NameAndFight(run, "");
    Duel::Player* human = DuelHuman();
    EXPECT_EQ(LabelOf(*human), "Player") << "an empty name field";
    // The human stands still; the computer comes to it.
    ASSERT_TRUE(run.RunUntil([&] { return human->IsDead; }, 60 * 60)) << "the computer never won";
    // The two checks describe a handover: the ragdoll's bones are now moved by physics, while the
    // fighter's own body turns kinematic and no longer is.
    auto* ragdoll = human->GetComponent<engine::Ragdoll>();
    EXPECT_FALSE(ragdoll->IsKinematic()) << "the human falls as a ragdoll";
    EXPECT_TRUE(human->Body()->IsKinematic());
    EXPECT_EQ(human->Hud(), nullptr) << "its bar is gone";
    // A lost duel ends in the Revive state, where a won one ends in EndGame; the duel's fail
    // screen is shown under it.
    ASSERT_TRUE(run.RunUntil([] { return InState(State::Revive); }, 300));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    run.Frames(12);
    EXPECT_TRUE(run.IsShown(kDuelFail + "Restart Button"));
    run.Tap(kDuelFail + "Home Button");
    run.WaitForLevel();
    EXPECT_EQ(CurrencyManager::Coins(), coins);
}

TEST(Duel, AMissedGaugeDropsTheComputerAndStillWins) {
    GameRun run;
    StartWithDuelMode(run, 1, "2");
    OpenDuel(run);
    NameAndFight(run, "Bo");
    ASSERT_TRUE(FightUntilComputerFalls(run));
    // TapGaugeAt accepts the arrow within 0.04 of the target, so this tap lands between 0.01 and
    // 0.09, near the start of the gauge. No puppets appear then, and the computer's own ragdoll
    // falls.
    TapGaugeAt(run, 0.05f);
    Duel::Enemy* enemy = DuelComputer();
    EXPECT_EQ(engine::FindObjectOfType<Duel::ExecutionPlayer>(), nullptr);
    EXPECT_FALSE(enemy->GetComponent<engine::Ragdoll>()->IsKinematic()) << "the computer falls";
    ASSERT_TRUE(run.RunUntil([] { return InState(State::EndGame); }, 300));
    // Read only once the duel is won, so the comparison at the end covers just the way home. The
    // reward is tied to the restart button.
    int coins = CurrencyManager::Coins();
    run.Frames(12);
    run.Tap(kDuelWin + "Home Button");
    run.WaitForLevel();
    EXPECT_EQ(CurrencyManager::Coins(), coins) << "a won duel left for home pays nothing";
}

TEST(Duel, TheButtonFollowsTheRemoteMode) {
    struct Case {
        const char* name;
        int tutorial, level;
        const char* dpvp;  // null: the remote configuration never arrives
        int played;
        bool shown, locked;
        const char* lockText;
        bool highlight;
    };
    // The displayed level in the names is tutorial + level - 1: 4 and 2 give 5, 3 and 1 give 3.
    // The second and third cases are both open in mode 2 and differ in the highlight, which goes
    // away once a duel has been played.
    for (Case c : {Case{"1 at displayed level 5: locked until 8", 4, 2, "1", 0, true, true, "LEVEL 8", false},
                   Case{"2 at displayed level 3: open, pushed", 3, 1, "2", 0, true, false, nullptr, true},
                   Case{"2 after a duel: open, not pushed", 4, 1, "2", 1, true, false, nullptr, false},
                   Case{"0 hides it", 4, 2, "0", 0, false, false, nullptr, false},
                   Case{"unreadable: as the scene has it", 4, 2, "two", 0, false, false, nullptr, false},
                   Case{"below the manager's level: hidden at once", 1, 1, "2", 0, false, false, nullptr, false}}) {
        SCOPED_TRACE(c.name);
        GameRun run;
        // All four values are saved before the launch because the main scene starts from them; the
        // remote mode comes afterwards, as it would from the network.
        run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
        run.Save(Duel::GameManager::PREFS_PVP_PLAYED, c.played);
        run.Save(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl, c.tutorial);
        run.Save(Vantora::UI::LevelManager::PREFS_LEVEL, c.level);
        run.LaunchToLevel();
        run.services.ProgressAnalytics().SetRemoteValue("dpvp", c.dpvp);
        run.services.ProgressAnalytics().MakeRemoteConfigsReady();
        run.Frames(4);
        EXPECT_EQ(run.IsShown(kDuelButton), c.shown);
        EXPECT_EQ(run.IsShown(kDuelButton + "/Lock"), c.locked);
        if (c.lockText) {
            EXPECT_EQ(run.TextOf(kDuelButton + "/Lock/Level"), c.lockText);
        }
        EXPECT_EQ(run.IsShown(kHighlight), c.highlight);
        // The highlight and the main stick exclude each other: the stick is hidden in the pushed
        // case and shown in all the others, whether or not the button is there.
        EXPECT_EQ(run.IsShown(kMainStick), !c.highlight);
    }
}

TEST(Duel, AKillIsReportedOnceAndADeadFighterNeitherMovesNorStrikes) {
    GameRun run;
    StartWithDuelMode(run, 1, "2");
    OpenDuel(run);
    NameAndFight(run, "Cy");
    run.Frames(2);
    Duel::Player* human = DuelHuman();
    Duel::Enemy* enemy = DuelComputer();
    Duel::GameManager* game = Duel::GameManager::instance.Get();
    // Leaves so little health that the next touch should kill, whatever damage is drawn. The
    // ASSERT after it stops the test if the computer survives.
    enemy->HP = 1.0f;

    // Touch is called directly instead of swinging the sword into the body, so the test decides
    // exactly how many hits land and when.
    SwordOf(*human)->Touch(*enemy);
    ASSERT_TRUE(enemy->IsDead);
    EXPECT_EQ(game->ComboCount(), 1);
    EXPECT_EQ(enemy->Anim()->GetCurrentStateInfo(0).name, "Hit Reaction 1") << "the killing blow still staggers it";
    engine::Vector3 at = enemy->GetTransform().Position();

    // Touched again: the slash, the blood, the kick and the combo, but no second kill.
    SwordOf(*human)->Touch(*enemy);
    // The combo counts touches, not kills: it goes from 1 to 2 although the computer was already
    // dead.
    EXPECT_EQ(game->ComboCount(), 2);
    EXPECT_GT(Lenscourt::instance->RecoilAngle(), 0.0f);
    // The dead computer's stick and sword do nothing.
    float hp = human->HP;
    SwordOf(*enemy)->Touch(*human);
    EXPECT_EQ(human->HP, hp);
    enemy->SetJoystickDir({1, 0});
    run.Frames(30);
    // The position was taken right after the killing blow, so this limit covers both the second
    // touch and the pushed stick.
    EXPECT_LT((enemy->GetTransform().Position() - at).Magnitude(), 0.02f) << "it stands where it fell";

    TapGaugeAt(run, 0.5f);
    run.Frames(30);
    // Inactive gauges are searched for as well. A second report of the kill would have brought up
    // another gauge within these 30 frames.
    std::vector<Duel::MinigameUI*> gauges = engine::FindObjectsOfType<Duel::MinigameUI>(true);
    EXPECT_TRUE(gauges.empty()) << "one kill, one gauge";
}


TEST(Duel, TheStickMovesTheHandAndTheWalkAndHitsAlternateTheirReactions) {
    GameRun run;
    StartWithDuelMode(run, 1, "2");
    OpenDuel(run);
    Duel::Player* human = DuelHuman();
    Duel::Enemy* enemy = DuelComputer();
    // Before the fight nothing moves and nothing is hurt.
    SwordOf(*human)->Touch(*enemy);
    EXPECT_EQ(enemy->HP, enemy->maxHP) << "no damage before the fight starts";
    NameAndFight(run, "Di");
    run.Frames(2);
    EXPECT_LT((human->effector->LocalPosition() - human->EffectorCenter()).Magnitude(), 1e-4f) << "at rest";
    EXPECT_NEAR(human->Body()->Velocity().z, 0.0f, 1e-3f);

    {
        // The stick lets go at the end of this block and runs a frame, so the hits below are
        // struck with the human no longer being walked forward.
        DuelStick stick(run);
        stick.Push(1.0f, 0.0f, 3);
        EXPECT_NEAR(Duel::Joystick::Value.x, 1.0f, 1e-4f);
        engine::Vector3 v = human->Body()->Velocity();
        EXPECT_NEAR(v.z, human->walkSpeed, 0.05f) << "forward at full stick";
        EXPECT_NEAR(human->Anim()->GetFloat("Speed"), human->walkAnimSpeed, 1e-4f);
        // The hand is measured from its resting centre. A push straight forward has to move it the
        // full effectorDistance along z and leave its height alone.
        engine::Vector3 hand = human->effector->LocalPosition() - human->EffectorCenter();
        EXPECT_NEAR(hand.z, human->effectorDistance, 1e-4f) << "the hand ahead of its centre";
        EXPECT_NEAR(hand.y, 0.0f, 1e-4f);
    }

    // Three hits show the alternation going round: 1, 2 and back to 1. Starting at 1 also shows
    // that the touch before the fight did not use up a turn.
    for (const char* reaction : {"Hit Reaction 1", "Hit Reaction 2", "Hit Reaction 1"}) {
        SCOPED_TRACE(reaction);
        float hp = enemy->HP;
        SwordOf(*human)->Touch(*enemy);
        float damage = hp - enemy->HP;
        EXPECT_GE(damage, human->minDamage);
        EXPECT_LE(damage, human->maxDamage);
        EXPECT_EQ(enemy->Anim()->GetCurrentStateInfo(0).name, reaction);
        EXPECT_TRUE(enemy->IsKnockedBack());
        EXPECT_GE(enemy->KnockbackSpeed(), enemy->minKnockbackSpeed);
        EXPECT_LE(enemy->KnockbackSpeed(), enemy->maxKnockbackSpeed);
        ASSERT_NE(enemy->HealthBar(), nullptr);
        // No frame has run since the touch, so the damage, the reaction, the knockback and the bar
        // must all be set by Touch itself. The bar shows the share of health left: 75 of 100 would
        // fill 0.75 of it.
        EXPECT_NEAR(enemy->HealthBar()->FillAmount(), enemy->HP / enemy->maxHP, 1e-4f);
        run.Frames(2);
        // The human walks toward positive z, so a positive speed here carries the computer away
        // from it.
        EXPECT_GT(enemy->Body()->Velocity().z, 0.5f) << "pushed back against its facing, away from the human";
    }
    ASSERT_TRUE(run.RunUntil([&] { return !enemy->IsKnockedBack(); }, 60)) << "the clip's event ends it";
}

}  // namespace
