// Civilians, hostages, Defend waves and colour levels, played through the real levels: every Defend,
// Color and Rescue level of the run is won by the scripted player; a Defend level is lost when a chaser
// reaches a civilian; chasers walk again after slow motion; rescued hostages follow, stop during a
// finisher and walk to the elevator at the end; a hostage dies to a guard's shot; a wrong colour is
// answered by the guard's shot.

#include "GameRun.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/LevelColors.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "engine/core/Time.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/EnemySpawner.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/LevelType.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::Vector3;
using test::GameRun;
using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::State;
using Vantora::StateManager;
using Vantora::UI::LevelManager;

namespace {

struct LevelCase {
    const char* name;
    LevelType type;
};
const LevelCase kBystanderLevels[] = {
    {"Level 5", LevelType::Defend},   {"Level 6", LevelType::Color},   {"Level 7", LevelType::Rescue},
    {"Colour 2", LevelType::Color},  {"Defend 2", LevelType::Defend}, {"Rescue 2", LevelType::Rescue},
    {"Colour 3", LevelType::Color},  {"Defend 3", LevelType::Defend}, {"Rescue 3", LevelType::Rescue},
};

void OpenLevel(GameRun& run, const char* name) {
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, test::LevelList::TutorialCount() + 1);
    run.Save(LevelManager::PREFS_LEVEL, test::LevelList::RegularNumber(name));
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), std::string(name) + "(Clone)");
}

}  // namespace

// Won as the game has it: a Defend level when its whole quota has come and died with every civilian alive,
// a Color level without a wrong colour's shot, a Rescue level with every hostage freed.
TEST(Bystanders, EveryDefendColourAndRescueLevelIsWonByTheScriptedPlayer) {
    for (const LevelCase& c : kBystanderLevels) {
        SCOPED_TRACE(c.name);
        GameRun run(nullptr, GameRun::Drawing::Off);
        OpenLevel(run, c.name);
        const int hp = run.Hero().hp;
        const size_t civilians = run.world.FindObjectsOfType<Civilian>().size();
        const size_t hostages = run.world.FindObjectsOfType<Hostage>().size();
        ScriptedPlayer player(run);
        test::LevelResult result = player.Play();
        EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
        EXPECT_EQ(result.type, c.type);
        switch (c.type) {
            case LevelType::Defend: {
                EnemySpawner* waves = run.world.FindObjectOfType<EnemySpawner>();
                ASSERT_NE(waves, nullptr);
                EXPECT_EQ(waves->SpawnCount(), waves->EnemyCount()) << "the whole quota came";
                EXPECT_EQ(result.kills, run.Game().TotalEnemies());
                EXPECT_GE(civilians, 3u);
                EXPECT_EQ(run.world.FindObjectsOfType<Civilian>().size(), civilians) << "nobody was lost";
                break;
            }
            case LevelType::Color:
                EXPECT_EQ(run.Hero().hp, hp) << "every finisher in the victim's colour: no guard's shot";
                break;
            default:
                EXPECT_GE(hostages, 2u);
                EXPECT_EQ(run.Hero().Followers().size(), hostages) << "every hostage freed";
                break;
        }
    }
}

TEST(Bystanders, ADefendLevelIsLostWhenAChaserReachesACivilian) {
    GameRun run(nullptr, GameRun::Drawing::Off);
    OpenLevel(run, "Defend 2");
    run.TouchPlayfield();
    // Nobody stops them.
    ChasingEnemy* striker = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            for (ChasingEnemy* c : run.world.FindObjectsOfType<ChasingEnemy>())
                if (c->IsStriking()) striker = c;
            return striker != nullptr;
        },
        60 * 60))
        << "no chaser reached a civilian";
    EXPECT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }, 60 * 5))
        << "the fail screen's revive offer";
    EXPECT_EQ(run.ProgressionEvents().back(),
              fmt::format("Fail Level_{:03d}", test::LevelList::TutorialCount() + test::LevelList::RegularNumber("Defend 2")));
}

TEST(Bystanders, ChasersFrozenBySlowMotionWalkAgainAtFullSpeed) {
    GameRun run(nullptr, GameRun::Drawing::Off);
    OpenLevel(run, "Defend 2");
    run.TouchPlayfield();
    ChasingEnemy* chaser = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            for (ChasingEnemy* c : run.world.FindObjectsOfType<ChasingEnemy>())
                if (c->Walking && c->IsAlerted()) chaser = c;
            return chaser != nullptr;
        },
        60 * 10));
    engine::Ref<ChasingEnemy> watched = chaser;
    CameraController* camera = CameraController::instance.Get();
    ASSERT_NE(camera, nullptr);
    camera->ApplyTimeScale();  // the slow motion after a strong attack or the power bar
    run.Frames(2);
    ASSERT_LT(engine::Time::timeScale, 1.0f);
    ASSERT_TRUE(watched);
    EXPECT_TRUE(watched->IsFrozen());
    Vector3 held = watched->GetTransform().Position();
    run.Frames(30);
    EXPECT_LT(Vector3::Distance(watched->GetTransform().Position(), held), 1e-4f) << "frozen in slow motion";
    camera->RestoreTimeScale();
    run.Frames(20);
    ASSERT_TRUE(watched);
    EXPECT_FALSE(watched->IsFrozen());
    EXPECT_GT(Vector3::Distance(watched->GetTransform().Position(), held), 0.3f) << "walking again";
}

// Rescue 2: the freed hostages run behind the hero, stand while it plays a finisher, and at the finish walk
// to their places round the elevator, where they stay.
TEST(Bystanders, RescuedHostagesFollowStopDuringAFinisherAndWalkToTheElevator) {
    GameRun run(nullptr, GameRun::Drawing::Off);
    OpenLevel(run, "Rescue 2");
    std::vector<engine::Ref<Hostage>> hostages;
    for (Hostage* h : run.world.FindObjectsOfType<Hostage>()) hostages.emplace_back(h);
    ASSERT_EQ(hostages.size(), 3u);
    int followingFrames = 0, finisherFrames = 0;
    float farthest = 0.0f;
    ScriptedPlayer::Options options;
    options.everyFrame = [&] {
        Player& hero = run.Hero();
        if (hero.IsFinished()) return;
        for (const auto& h : hostages) {
            if (!h || !h->rescued) continue;
            EXPECT_TRUE(h->GetComponent<engine::Collider>()->IsTrigger());
            bool run_ = h->GetComponent<engine::Animator>()->GetBool("Run");
            if (hero.IsExecuting) {
                ++finisherFrames;
                EXPECT_FALSE(run_) << "it stands while the hero plays a finisher";
            } else if (hero.IsMoving()) {
                ++followingFrames;
                farthest = std::max(farthest, Vector3::Distance(h->GetTransform().Position(), hero.GetTransform().Position()));
            }
        }
    };
    ScriptedPlayer player(run, options);
    test::LevelResult result = player.Play();
    ASSERT_EQ(result.end, LevelEnd::Won) << result.note;
    EXPECT_GT(followingFrames, 60);
    EXPECT_GT(finisherFrames, 0) << "a finisher came while hostages followed";
    EXPECT_LT(farthest, 8.0f) << "they keep close behind";
    FinishLine* finish = run.world.FindObjectOfType<FinishLine>();
    Player& hero = run.Hero();
    Vector3 elevator = finish->GetTransform().Find("Elevator")->Position();
    run.Seconds(4.0f);
    for (const auto& h : hostages) {
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->IsMovingToTarget());
        Vector3 d = h->GetTransform().Position() - elevator;
        d.y = 0;
        EXPECT_NEAR(d.Magnitude(), hero.CivilianGapElevator, 0.3f) << "on the ring round the elevator";
        EXPECT_FALSE(h->GetComponent<engine::Animator>()->GetBool("Run")) << "standing at its place";
    }
}

// A guard's shot kills a hostage standing in its line; the level still ends with the others.
TEST(Bystanders, AHostageInAGuardsLineOfFireDiesAndTheRestStillEndTheLevel) {
    GameRun run(nullptr, GameRun::Drawing::Off);
    OpenLevel(run, "Rescue 2");
    std::vector<Hostage*> all = run.world.FindObjectsOfType<Hostage>();
    ASSERT_EQ(all.size(), 3u);
    engine::Ref<Hostage> victim = all.front();
    Vector3 at = victim->GetTransform().Position();
    run.Hero().GetTransform().SetPosition(at + Vector3{0, 0, -3});
    engine::GameObject* guard = engine::Instantiate(run.library->LoadTemplate("templates/level/Gun Guard.json"),
                                                    at + Vector3{0, 0, 3}, engine::Quaternion::identity);
    run.Frames(2);
    guard->GetComponent<GunEnemy>()->InstantAttack();
    run.Frames(2);
    EXPECT_FALSE(victim) << "the shot stopped at the hostage";
    EXPECT_EQ(run.world.FindObjectsOfType<PlayerRagdoll>().size(), 1u) << "its ragdoll lies there";
    engine::Destroy(guard);
    ScriptedPlayer player(run);
    test::LevelResult result = player.Play();
    EXPECT_EQ(result.end, LevelEnd::Won) << result.note;
}

// Level 6 with one hit point left: a hero in the wrong colour is shot by the gun guard it attacks and the
// level is lost; in the guard's colour it takes the finisher unharmed.
TEST(Bystanders, AWrongColourIsAnsweredByTheGuardsShot) {
    for (bool matching : {false, true}) {
        SCOPED_TRACE(matching ? "in the guard's colour" : "in the wrong colour");
        GameRun run(nullptr, GameRun::Drawing::Off);
        run.Save(Player::PREFS_PLAYER_HP, 1);
        OpenLevel(run, "Level 6");
        run.TouchPlayfield();
        Player& hero = run.Hero();
        GunEnemy* guard = run.world.FindObjectOfType<GunEnemy>();
        ASSERT_NE(guard, nullptr);
        // Through the last gate on the panel of the guard's colour, or on its neighbour.
        Gate* last = nullptr;
        for (Gate* g : run.world.FindObjectsOfType<Gate>())
            if (!last || g->GetTransform().Position().z > last->GetTransform().Position().z) last = g;
        ASSERT_NE(last, nullptr);
        engine::MeshRenderer* panel = nullptr;
        for (const auto& p : last->Panels())
            if ((LevelColors::ColorOf(p.Get()) == guard->Color()) == matching) panel = p.Get();
        ASSERT_NE(panel, nullptr);
        Vector3 through = panel->GetTransform().Position();
        hero.GetTransform().SetPosition({through.x, 0, through.z});
        run.Frames(3);
        EXPECT_EQ(hero.HeroColor() == guard->Color(), matching);
        Vector3 g = guard->GetTransform().Position();
        // Within reach of the pickup sphere, clear of the muzzle.
        hero.GetTransform().SetPosition({g.x, 0, g.z - 1.25f});
        bool lost = run.RunUntil([] { return StateManager::currentState == State::Revive; }, 60 * 4);
        EXPECT_EQ(lost, !matching);
        EXPECT_EQ(hero.IsDead, !matching);
        if (matching) {
            EXPECT_EQ(run.Game().EnemiesKilled(), 1) << "the finisher took the guard";
        }
    }
}

