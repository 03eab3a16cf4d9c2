// The advanced melee enemies through the real Combo levels: an enemy that wanders over the navigation
// mesh, sees the hero, chases it, is seized by the hero's combo, dashes back when let go and falls to a
// later combo; and every Combo level with them won by the scripted player.

#include "GameRun.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Scripts/Entities/DualSwordEnemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

using engine::Vector3;
using test::LevelEnd;
using test::ScriptedPlayer;
using Vantora::UI::LevelManager;

// The flags and the distance are gathered every frame while the scripted player plays, and judged
// once the level has ended. They show that each behaviour occurred at some time, not in which
// order.
TEST(AdvancedEnemies, ASwordsmanWandersSeesChasesDashesAndFallsToACombo) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    // Progress is saved before the launch, which opens the level it names.
    run.Save(LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(LevelManager::PREFS_LEVEL, test::LevelList::RegularNumber("Combo 2"));
    run.LaunchToLevel();
    ASSERT_EQ(run.LevelName(), "Combo 2(Clone)");
    engine::GameObject* object = run.Find("Combo 2(Clone)/Swordsman 2");
    ASSERT_NE(object, nullptr);
    // The reference turns false once the enemy is destroyed. The callback depends on that to stop
    // reading it, and the last check to tell that it died.
    engine::Ref<DualSwordEnemy> enemy = object->GetComponent<DualSwordEnemy>();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->Weapon, EnemyWeapon::DUAL_SWORD);
    EXPECT_FALSE(enemy->WeaponsDrawn()) << "its swords stay on its back until it is alerted";

    Vector3 start = enemy->GetTransform().Position();
    float wandered = 0.0f;
    bool sawHero = false, chased = false, seized = false, dashed = false, drew = false;
    std::string last;
    ScriptedPlayer::Options options;
    options.revives = 2;
    options.everyFrame = [&] {
        DualSwordEnemy* e = enemy.Get();
        if (!e) return;
        // This is the greatest straight-line distance from the start, not the length of the path:
        // two metres out and back counts as 2. Frames under attack are left out, so being moved by
        // the hero's combo is not taken for wandering.
        if (e->IsWandering() && !e->BeingAttacked()) wandered = std::max(wandered, (e->GetTransform().Position() - start).Magnitude());
        sawHero = sawHero || e->PlayerInSight();
        engine::NavMeshAgent* agent = e->GetComponent<engine::NavMeshAgent>();
        // All of these must hold in the same frame. An enemy that sees the hero but stands still,
        // or is already in range, is not chasing.
        chased = chased || (e->InAttackState() && e->PlayerInSight() && !e->PlayerInAttackRange() && agent &&
                            agent->IsActiveAndEnabled() && agent->Velocity().Magnitude() > 0.5f);
        // The hero's combo must name this very enemy, so a hold on another one does not count.
        seized = seized || (e->BeingAttacked() && run.Hero().ComboEnemy() == e);
        bool inDash = e->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).name == "Dash";
        dashed = dashed || inDash;
        drew = drew || e->WeaponsDrawn();
        // Overwritten each frame while the enemy lives, so a failure message carries its last
        // known state.
        last = fmt::format("hp {} busy {} attack phase {} sight {} range {} charging {} wandering {} dashing {} at ({:.2f}, {:.2f})",
                           e->HP(), e->IsBusy, e->InAttackState(), e->PlayerInSight(), e->PlayerInAttackRange(),
                           e->IsChargingAttack(), e->IsWandering(), inDash, e->GetTransform().Position().x,
                           e->GetTransform().Position().z);
    };
    ScriptedPlayer player(run, options);
    test::LevelResult result = player.Play();
    // A level that was not won ends the test here, since the checks below assume a full fight.
    ASSERT_EQ(result.end, LevelEnd::Won) << result.note << "; the swordsman: " << last;
    EXPECT_GT(wandered, 1.0f) << "it walked about before the hero came";
    EXPECT_TRUE(drew) << "alerted, it drew its swords";
    EXPECT_TRUE(sawHero);
    EXPECT_TRUE(chased) << "it ran at the hero it saw";
    EXPECT_TRUE(seized) << "the hero's combo held it";
    EXPECT_TRUE(dashed) << "let go, it dashed back";
    EXPECT_FALSE(enemy) << "a later combo killed it";
}

}  // namespace
