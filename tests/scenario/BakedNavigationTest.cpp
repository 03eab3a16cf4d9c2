// A level that ships its navigation baked: Combo 4's walkers plan over the mesh its level object adds
// when enabled (nothing is built at load), its hammer and sword fighters walk on it, and the scripted
// player wins the level.

#include "GameRun.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/Scripts/Entities/DualSwordEnemy.h"
#include "game/Scripts/Utilities/NavMeshBuilder.h"
#include "game/Scripts/Utilities/NavMeshUpdateOnEnable.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector3;
using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::UI::LevelManager;

TEST(BakedNavigation, Combo4sFightersWalkOnTheShippedMeshAndTheLevelIsWon) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    // Both values must be saved before LaunchToLevel, which picks the level from them.
    run.Save(LevelManager::PREFS_LEVEL, test::LevelList::RegularNumber("Combo 4"));
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Combo 4(Clone)");
    engine::GameObject* level = run.Find("Combo 4(Clone)");
    ASSERT_NE(level, nullptr);
    // Three checks together pin down where the mesh came from: no builder component, a valid added
    // instance, and a surface without data of its own.
    EXPECT_EQ(level->GetComponent<NavMeshBuilder>(), nullptr);
    auto* update = level->GetComponent<NavMeshUpdateOnEnable>();
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->m_NavMeshInstance.Valid()) << "the baked mesh is added";
    EXPECT_FALSE(level->GetComponent<engine::NavMeshSurface>()->Data()) << "and none was built";

    // `start` is the position right after launch, before the player acts. The two maxima only
    // grow, so they keep their values after the enemy is gone.
    struct Walker {
        engine::Ref<DualSwordEnemy> enemy;
        Vector3 start;
        float farthest = 0.0f;
        float fastest = 0.0f;
    };
    std::vector<Walker> walkers;
    for (const char* name : {"Combo 4(Clone)/Hammer Enemy 1", "Combo 4(Clone)/Swordsman 1"}) {
        engine::GameObject* object = run.Find(name);
        ASSERT_NE(object, nullptr) << name;
        walkers.push_back({object->GetComponent<DualSwordEnemy>(), object->GetTransform().Position()});
        ASSERT_TRUE(walkers.back().enemy) << name;
    }
    ScriptedPlayer::Options options;
    options.revives = 2;
    // The callback holds `walkers` by reference, so the list is filled before play begins and has
    // to outlive the player.
    options.everyFrame = [&] {
        for (Walker& w : walkers) {
            DualSwordEnemy* e = w.enemy.Get();
            if (!e) continue;
            // Distance alone would not prove walking, since a fighter can also be moved by the
            // hero's blows. The agent's own speed is therefore recorded too, and only while the
            // agent is active.
            w.farthest = std::max(w.farthest, (e->GetTransform().Position() - w.start).Magnitude());
            if (auto* agent = e->GetComponent<engine::NavMeshAgent>(); agent && agent->IsActiveAndEnabled())
                w.fastest = std::max(w.fastest, agent->Velocity().Magnitude());
        }
    };
    ScriptedPlayer player(run, options);
    test::LevelResult result = player.Play();
    ASSERT_EQ(result.end, LevelEnd::Won) << result.note;
    // Each fighter must pass on its own. One that covered 2 m with its agent never above 0.3 m/s
    // would meet the distance check but fail the speed check.
    for (const Walker& w : walkers) {
        EXPECT_GT(w.fastest, 0.5f) << "its agent walked it over the baked mesh";
        EXPECT_GT(w.farthest, 1.0f);
        EXPECT_FALSE(w.enemy) << "and the hero killed it";
    }
}

}  // namespace
