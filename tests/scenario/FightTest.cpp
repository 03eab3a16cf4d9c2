// Whole levels fought through by the scripted player, headless through the real scenes: the fight levels
// won with the kill counter reading killed/total all the way, every level template won, a loss answered
// by a revive or a retry, the power bar tapped away, an enemy touched mid-swing come at again, and cash
// lying aside picked up only when asked, no dead enemy left standing after any kill, and the levels' set
// pieces played out.

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/Container.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::State;
using Vantora::StateManager;

// Scene path of the counter's text object, used both to ask whether it shows and to read it.
const std::string kCounter = "Canvas/Safe Area/In-Game Screen/Enemy Counter Frame/Enemy Counter";

// The highest point drawn by the renderers on the body's own object: its flesh as the next frame shows it
// (what its hands hold rides on objects below).
float DrawnTop(engine::GameObject& body) {
    float top = -1e9f;
    for (engine::Renderer* r : body.GetComponents<engine::Renderer>()) {
        if (!r->IsDrawable()) continue;
        engine::Matrix4x4 model;
        const engine::Mesh* mesh = r->PrepareDraw(engine::RenderView{}, model);
        if (!mesh) continue;
        for (const Vector3& v : mesh->Vertices()) top = std::max(top, model.MultiplyPoint3x4(v).y);
    }
    return top;
}

// Each case starts its own game, and a callback run on every frame gathers the counter's texts
// while the player fights, so the whole sequence is checked and not just the final reading.
TEST(Fight, TheFightLevelsAreWonWithTheCounterReadingKilledOverTotal) {
    struct Case {
        int level;
        LevelType type;
        int total;  // enemies on the ground; a grenade thrower on its ledge is not counted
    };
    for (const Case& c : {Case{1, LevelType::Execute, 3}, Case{2, LevelType::Combo, 3}, Case{4, LevelType::Rampage, 8}}) {
        SCOPED_TRACE(ToString(c.type));
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, c.level);
        std::vector<std::string> seen;
        auto watch = [&] {
            // Frames without the counter are skipped, so the list begins with the first text the
            // player could see.
            if (!run.IsShown(kCounter)) return;
            std::string text = run.TextOf(kCounter);
            // A text is kept only when it differs from the last one, so a reading held for
            // hundreds of frames counts once. With three enemies the list must be 0/3, 1/3, 2/3,
            // 3/3; two kills within one frame would leave a gap and fail.
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        };
        ScriptedPlayer player(run, {.everyFrame = watch});
        test::LevelResult result = player.Play();
        // A fatal check, which ends the whole test and not just this case, since the counts below
        // mean little for a level that was not won.
        ASSERT_EQ(result.end, LevelEnd::Won) << result.note;
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(result.kills, c.total);
        EXPECT_EQ(run.Game().TotalEnemies(), c.total);
        std::vector<std::string> counted;
        for (int k = 0; k <= c.total; ++k) counted.push_back(fmt::format("{}/{}", k, c.total));
        EXPECT_EQ(seen, counted) << "one step per kill, from none to all";
        EXPECT_GT(result.frames, 60) << "a level takes a while to cross";
    }
}

TEST(Fight, EveryLevelTemplateIsWonByTheScriptedPlayer) {
    for (const test::ListedLevel& c : test::LevelList::All()) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(c);
        run.LaunchToLevel();
        ASSERT_EQ(run.LevelName(), c.name + "(Clone)");
        ScriptedPlayer player(run);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        EXPECT_EQ(result.level, c.name);
        ASSERT_TRUE(player.Leave(result)) << player.Problem();
        EXPECT_NE(run.LevelName(), c.name + "(Clone)") << "a won level moves on";
    }
}

// Every level played through and every body followed. Three seconds of game time after a kill, its body
// and every piece a slice made of it lie on something:
// no bone floats above the floor, and the bones no longer stand one above the other as a standing body's
// do. Only a body pinned to an electric wall hangs upright. Six seconds after, once no new body has fallen
// for three seconds, every bone of a lying body has gone to sleep, so a level's frame does not grow with
// its kills (the pieces of a slice kill are left out: the pieces of a body cut twice can keep each other
// awake). What a body draws lies where its bones do. The level's last kills are followed behind the end
// screen until they too are looked at, and a finisher's victim double lies where the finisher left it. All
// of it holds at fixed frames, at a window's frame lengths (several fixed steps a frame or none) and with
// the pistols bought, whose shots make most of the kills.
struct Pace {
    std::optional<unsigned> seed;  // frame lengths as a window's vary; none: every frame 1/60 s
    bool pistols = false;          // the upgrade bought: the hero shoots as well
};

struct Fallen {
    int bodies = 0;
    int armed = 0;  // of them, fallen with the pistols in the hero's hands
};

void FollowEveryBodyOfTheLevels(const Pace& pace, Fallen& fallen) {
    constexpr float kSettle = 3.0f, kRest = 6.0f, kQuiet = 3.0f;
    int checked = 0, pieces = 0, rested = 0, sleeping = 0;
    std::vector<std::string> awake;
    for (const test::ListedLevel& c : test::LevelList::All()) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(c);
        if (pace.seed) run.VaryFrameLengths(*pace.seed);
        if (pace.pistols) run.Save(UpgradeManager::PREFS_PISTOL_UPGRADE, 1);
        run.LaunchToLevel();
        const float floor = run.Hero().GetTransform().Position().y;
        struct Body {
            engine::Ref<EnemyRagdoll> ragdoll;
            float age = 0.0f;
            bool checked = false;
            bool restChecked = false;
        };
        std::vector<Body> bodies;
        float quiet = 0.0f;  // since the last new body
        auto watch = [&] {
            quiet += engine::Time::deltaTime;
            for (EnemyRagdoll* r : run.world.FindObjectsOfType<EnemyRagdoll>())
                if (std::none_of(bodies.begin(), bodies.end(), [&](const Body& b) { return b.ragdoll.Get() == r; })) {
                    bodies.push_back({r});
                    quiet = 0.0f;
                }
            for (Body& b : bodies) {
                EnemyRagdoll* r = b.ragdoll.Get();
                if (!r) continue;
                b.age += engine::Time::deltaTime;
                if (b.checked && !b.restChecked && b.age >= kRest && quiet >= kQuiet && r->Initialized() &&
                    !r->IsOnElectricWall()) {
                    b.restChecked = true;
                    ++rested;
                    bool asleep = true;
                    for (engine::Rigidbody* bone : r->GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true))
                        asleep = asleep && (bone->IsKinematic() || bone->IsSleeping());
                    if (asleep)
                        ++sleeping;
                    else
                        awake.push_back(c.name + ": " + r->GetGameObject().Name());
                }
                if (b.age == engine::Time::deltaTime) {
                    ++fallen.bodies;
                    fallen.armed += run.Hero().IsUsingPistols;
                }
                if (b.checked || b.age < kSettle) continue;
                b.checked = true;
                ++checked;
                pieces += !r->Initialized();
                if (r->IsOnElectricWall()) continue;
                float low = 1e9f, high = -1e9f;
                for (engine::Rigidbody* bone : r->GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
                    low = std::min(low, bone->GetTransform().Position().y - floor);
                    high = std::max(high, bone->GetTransform().Position().y - floor);
                }
                EXPECT_LT(low, 1.0f) << r->GetGameObject().Name() << " floats above the floor";
                EXPECT_LT(high - low, 0.8f) << r->GetGameObject().Name() << " stands upright";
                // What is drawn lies with the bones: a slice piece's flesh too, not a still copy of the
                // pose at the cut standing where the body was cut.
                EXPECT_LT(DrawnTop(r->GetGameObject()) - floor, high + 0.5f)
                    << r->GetGameObject().Name() << " is drawn standing above its fallen bones";
            }
        };
        ScriptedPlayer player(run, {.everyFrame = watch});
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        // The last kill falls just before the level ends: its body is looked at behind the end screen.
        for (float waited = 0.0f; waited < kSettle + 2.0f * test::GameRun::kFrame;
             waited += engine::Time::unscaledDeltaTime) {
            run.Frames(1);
            watch();
        }
        // A finisher's victim double stays where the finisher laid it once the hero is back.
        if (run.world.FindObjectsOfType<ExecutionPlayer>().empty())
            for (ExecutionEnemy* victim : run.world.FindObjectsOfType<ExecutionEnemy>()) {
                engine::Transform* hips = victim->GetTransform().Find("Hips");
                ASSERT_NE(hips, nullptr) << victim->GetGameObject().Name();
                float low = 1e9f, high = -1e9f;
                // The rig only: the blood emitters hang above it wherever it lies.
                for (engine::Transform* bone : hips->GetGameObject().GetComponentsInChildren<engine::Transform>(true)) {
                    low = std::min(low, bone->Position().y - floor);
                    high = std::max(high, bone->Position().y - floor);
                }
                EXPECT_LT(high - low, 0.8f) << victim->GetGameObject().Name() << " (finisher's victim) stands upright";
            }
        for (const Body& b : bodies) {
            if (b.ragdoll) {
                EXPECT_TRUE(b.checked) << b.ragdoll->GetGameObject().Name() << " was never looked at";
            }
        }
    }
    EXPECT_GT(checked, 10) << "bodies looked at";
    EXPECT_GT(pieces, 0) << "slice pieces among them";
    EXPECT_GT(rested, 5) << "bodies looked at after they came to rest";
    // A body in a big pile may still wait on a neighbour, and a Defend wave's chasers walk through the
    // fallen (moving bodies wake what they touch); the rest, four in five at least, are asleep. Before
    // bodies slept under their own gravity about two in three were.
    EXPECT_GE(sleeping * 10, rested * 8) << sleeping << " of " << rested << " asleep; awake: " << fmt::format("{}", fmt::join(awake, ", "));
}

TEST(Fight, NoDeadEnemyStaysStandingAfterAnyKillOfTheLevels) {
    Fallen fallen;
    FollowEveryBodyOfTheLevels({}, fallen);
}

TEST(Fight, NoDeadEnemyStaysStandingAtAWindowsFrameLengths) {
    Fallen fallen;
    FollowEveryBodyOfTheLevels({.seed = 20u}, fallen);
}

TEST(Fight, NoDeadEnemyStaysStandingWithThePistolsBought) {
    Fallen fallen;
    FollowEveryBodyOfTheLevels({.seed = std::nullopt, .pistols = true}, fallen);
    EXPECT_GT(fallen.armed * 2, fallen.bodies) << "most bodies fall to the pistols";
}

TEST(Fight, ALossIsAnsweredByARevivePlayingOnOrByARetryOfTheSameLevel) {
    struct Case {
        const char* name;
        int revives;
        LevelEnd end;
        int revived;
        const char* next;  // the level after leaving
    };
    // Both cases start on level 1 and meet the same fall. With one revive allowed the hero plays
    // on, wins and moves to Level 2; with none the level ends lost and Level 1 is loaded again.
    for (const Case& c : {Case{"revive", 1, LevelEnd::Won, 1, "Level 2(Clone)"},
                          Case{"retry", 0, LevelEnd::Lost, 0, "Level 1(Clone)"}}) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 1);
        bool struck = false;
        // Once, as soon as the first enemy is down, the hero falls.
        auto strike = [&] {
            // Without the `struck` flag the revived hero would fall again on the next frame, as
            // the kill count stays at one or more. The manager is tested for null because the
            // callback may run when there is none.
            if (struck || !GameManager::instance || GameManager::instance->EnemiesKilled() < 1) return;
            struck = true;
            run.Hero().Die();
        };
        ScriptedPlayer player(run, {.revives = c.revives, .everyFrame = strike});
        test::LevelResult result = player.Play();
        // Without this the revive case could end in a win that no fall came before, and the checks
        // below would be about the wrong thing.
        ASSERT_TRUE(struck);
        EXPECT_EQ(result.end, c.end) << result.note;
        EXPECT_EQ(result.revives, c.revived) << result.note;
        ASSERT_TRUE(player.Leave(result)) << player.Problem();
        EXPECT_EQ(run.LevelName(), c.next);
    }
}

TEST(Fight, ThePowerBarIsTappedAwayAndTheLevelPlaysOnThroughTheSlowMotion) {
    struct Case {
        const char* name;
        bool slice;  // a slice attack; else a strong one, which throws the enemy at a pillar
    };
    for (const Case& c : {Case{"strong attack", false}, Case{"slice attack", true}}) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 1);
        // Every enemy of the level throws the power bar up when it is hit.
        engine::GameObject* pillar = run.Find("Level 1(Clone)/Scenery/Pillar 2");
        ASSERT_NE(pillar, nullptr);
        // The enemies exist only once the level has started, and the flags must be in place before
        // the first hit, so this sits between StartRegular and Play.
        for (Enemy* enemy : run.world.FindObjectsOfType<Enemy>()) {
            enemy->TriggerMinigame = true;
            enemy->SliceOnKill = c.slice;
            // Only the strong attack needs a target to throw the enemy at; for a slice the level's
            // own value is left as it is.
            if (!c.slice) enemy->PairedObject = &pillar->GetTransform();
        }
        int barFrames = 0, slowFrames = 0, bars = 0;
        bool wasBar = false;
        auto watch = [&] {
            bool bar = StateManager::currentState == State::Inventory;
            // Counts the frames on which the bar appears, not those on which it stays. Bar states
            // on, on, off, on add up to two. `wasBar` must be updated after this line, or no
            // appearance would ever be counted.
            bars += bar && !wasBar;
            wasBar = bar;
            barFrames += bar;
            // Zero is left out so that a full stop of time does not pass for slow motion.
            slowFrames += engine::Time::timeScale > 0.0f && engine::Time::timeScale < 1.0f;
        };
        ScriptedPlayer player(run, {.everyFrame = watch});
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        EXPECT_EQ(result.kills, 3);
        EXPECT_EQ(bars, 3) << "one power bar per enemy";
        // The limit is on the sum over all three bars, 180 frames, so one slow bar can be made up
        // for by two quick ones.
        EXPECT_LT(barFrames, 3 * 60) << "each bar is tapped away soon after it shows";
        EXPECT_GT(slowFrames, 0) << "each throw slows time";
    }
}

TEST(Fight, AnEnemyTouchedMidSwingIsComeAtAgainOnceItsSwingEnds) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, 2);  // Combo: only the hero's own touch starts an attack
    std::vector<Enemy*> enemies = run.world.FindObjectsOfType<Enemy>();
    // Picks the enemy with the lowest z. The result is dereferenced at once, so the level must
    // hold at least one enemy.
    Enemy* first = *std::min_element(enemies.begin(), enemies.end(), [](Enemy* a, Enemy* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    // The enemy can be destroyed while the callback still runs, so it is held through a Ref and
    // looked up anew on each frame.
    engine::Ref<Enemy> swinging(first);
    first->IsAttacking = true;
    int touching = 0;
    bool released = false;
    // The swing lasts until the hero has stood against the enemy for a second.
    auto swing = [&] {
        Enemy* e = swinging.Get();
        if (!e || !e->IsAttacking) return;
        Vector3 apart = e->GetTransform().Position() - run.Hero().GetTransform().Position();
        // Height is dropped so that only the distance along the ground counts.
        apart.y = 0;
        // The count starts over as soon as the gap reaches 1.2, so brushing past the enemy several
        // times does not add up. The swing ends on the 61st close frame in a row, and after that
        // the callback returns early.
        touching = apart.Magnitude() < 1.2f ? touching + 1 : 0;
        if (touching > 60) {
            e->IsAttacking = false;
            released = true;
        }
    };
    ScriptedPlayer player(run, {.everyFrame = swing});
    test::LevelResult result = player.Play();
    // Shows that the hero really was held up by the swing; a win alone could also come from a run
    // in which the two never met.
    ASSERT_TRUE(released) << "the hero never stood against it";
    EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
}

TEST(Fight, CashLyingAsideIsPickedUpOnlyWhenAskedTo) {
    for (bool pickups : {false, true}) {
        SCOPED_TRACE(pickups ? "asked to" : "not asked to");
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 1);
        // The level has to be running by now, since InLevel below places the positions within it.
        engine::TemplateRef cash = run.library->LoadTemplate("templates/level/Cash Pickup.json");
        // Off the straight lines from enemy to enemy and on to the finish.
        std::vector<engine::Ref<CollectibleItem>> lying;
        for (Vector3 at : {Vector3{3.5f, 0, -14}, Vector3{-3.0f, 0, 13}})
            lying.emplace_back(engine::Instantiate(cash, run.InLevel(at), engine::Quaternion::identity)
                                   ->GetComponent<CollectibleItem>());
        // `pickups` is the only thing that differs between the two runs, so a different outcome
        // for the cash comes from the request alone.
        ScriptedPlayer player(run, {.pickups = pickups, .everyFrame = {}});
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        // Cash that is gone or still flying to the hero counts as picked up, so a level that ends
        // during the flight passes too. When not asked to, both pieces must still exist and lie
        // still.
        for (const engine::Ref<CollectibleItem>& c : lying)
            EXPECT_EQ(!c || c->IsMovingToPlayer(), pickups);
    }
}


// The levels' own set pieces, played by the scripted player: the guard thrown at the electric wall and
// pinned there (Level 7), a slice kill and a guard thrown into a container (Level 4), and the runner's
// boost, jump pad, weapon changer and final platform (Level 8).
TEST(Fight, TheLevelsSetPiecesPlayOutAsTheHeroComesToThem) {
    {
        SCOPED_TRACE("Level 7: the electric wall");
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 7);
        int bars = 0;
        bool wasBar = false;
        auto watch = [&] {
            bool bar = StateManager::currentState == State::Inventory;
            // Adds one when the bar appears and nothing while it stays up, so the check for
            // exactly one bar does not depend on how long it takes to tap away.
            bars += bar && !wasBar;
            wasBar = bar;
        };
        ScriptedPlayer player(run, {.everyFrame = watch});
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        EXPECT_EQ(bars, 1) << "the wall's guard throws the power bar up";
        std::vector<EnemyRagdoll*> ragdolls = run.world.FindObjectsOfType<EnemyRagdoll>();
        // Exactly one ragdoll may hang there: none means the throw missed, and two would mean
        // another enemy was caught as well.
        EXPECT_EQ(std::count_if(ragdolls.begin(), ragdolls.end(), [](EnemyRagdoll* r) { return r->IsOnElectricWall(); }), 1)
            << "the thrown guard hangs on the wall";
        // An exact comparison, so time must have been set back to full speed and not merely have
        // come close to it.
        EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the throw's slow motion is over";
    }
    {
        SCOPED_TRACE("Level 4: the slice and the container");
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 4);
        // Looked up before the fight and read after it, so the container must outlast the level's
        // play.
        Container* container = run.world.FindObjectOfType<Container>();
        ASSERT_NE(container, nullptr);
        ScriptedPlayer player(run);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        std::vector<EnemyRagdoll*> ragdolls = run.world.FindObjectsOfType<EnemyRagdoll>();
        // Pieces are told from whole bodies by their ragdoll not being initialized. More than one
        // is required, because a single such ragdoll would not show that the body was cut.
        EXPECT_GT(std::count_if(ragdolls.begin(), ragdolls.end(), [](EnemyRagdoll* r) { return !r->Initialized(); }), 1)
            << "the slice kill lies in pieces";
        EXPECT_TRUE(container->Triggered()) << "the thrown guard lands in the container";
        EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the throws' slow motion is over";
    }
    {
        SCOPED_TRACE("Level 8: the runner's pads");
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, 8);
        Player& hero = run.Hero();
        float topSpeed = 0, topHeight = 0;
        bool pistols = false;
        // The boost and the jump have passed by the time the level ends, so peaks are gathered on
        // each frame and the pistols flag, once set, stays set.
        auto watch = [&] {
            topSpeed = std::max(topSpeed, hero.RunnerSpeed());
            topHeight = std::max(topHeight, hero.GetTransform().Position().y);
            pistols = pistols || hero.IsUsingPistols;
        };
        ScriptedPlayer player(run, {.everyFrame = watch});
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        // Measured against the hero's own base speed, so changing that speed does not break the
        // check; only a gain of more than 1 passes.
        EXPECT_GT(topSpeed, hero.runnerSpeed + 1.0f) << "the boost strip";
        // Compares the hero's world height with a fixed 0.5, which assumes that the ground the
        // hero runs on lies lower than that.
        EXPECT_GT(topHeight, 0.5f) << "the jump pad";
        EXPECT_TRUE(pistols) << "the weapon changer";
        EXPECT_EQ(result.kills, 4) << "the final platform turns the hero onto the last enemy";
    }
}

}  // namespace
