// The finisher templates as the content holds them: every look's victim double shows exactly the weapon
// of the table, and the template roots hand their delay to the hero double.

#include "HeroTestSupport.h"

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Entities/ExecutionEnemy.h"
#include "game/Scripts/Entities/ExecutionPlayer.h"
#include "game/Scripts/Entities/ExecutionPrefab.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A missing or destroyed object counts as not shown, so a double without a given weapon still
// passes the rows that expect it hidden. Only the object's own active flag is read, not that of
// its parents.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }

TEST(ExecutionEnemy, EachWeaponShowsOnlyItsOwnObjects) {
    struct Case {
        const char* name;
        EnemyWeapon weapon;
        bool gun, hammer, flame0, flame1, sword0, sword1;
    };
    // A single sword shows only the first entry of the sword list and dual swords show both, while
    // the flamethrower needs both of its parts. The last row casts a number outside the table,
    // which must leave everything hidden.
    const Case cases[] = {
        {"AK_47", EnemyWeapon::AK_47, true, false, false, false, false, false},
        {"FLAMETHROWER", EnemyWeapon::FLAMETHROWER, false, false, true, true, false, false},
        {"SINGLE_SWORD", EnemyWeapon::SINGLE_SWORD, false, false, false, false, true, false},
        {"DUAL_SWORD", EnemyWeapon::DUAL_SWORD, false, false, false, false, true, true},
        {"HAMMER", EnemyWeapon::HAMMER, false, true, false, false, false, false},
        {"outside the table", static_cast<EnemyWeapon>(9), false, false, false, false, false, false},
    };
    test::HeroWorld w;
    for (const char* look : {"Businessman", "Masked", "Clown", "Bandana", "Bearded"}) {
        for (const char* move : {"Slash", "Spin"}) {
            std::string path = std::string("templates/finishers/") + move + " " + look + ".json";
            SCOPED_TRACE(path);
            engine::GameObject* staged = engine::Instantiate(w.library.LoadTemplate(path));
            // The argument true includes inactive children, so the double is found even if the
            // template keeps it switched off.
            ExecutionEnemy* victim = staged->GetComponentInChildren<ExecutionEnemy>(true);
            ASSERT_NE(victim, nullptr);
            // Both list sizes are asserted first, because the checks below index entries 0 and 1
            // directly.
            ASSERT_EQ(victim->flamethrowerParts.size(), 2u);
            ASSERT_EQ(victim->swords.size(), 2u);
            // Shown only once the weapon is set: the real enemy's weapon is the one to see.
            EXPECT_FALSE(Shown(victim->swords[0]));
            // The same double runs through all rows in turn, so each SetWeapon must also clear the
            // weapon before it. HAMMER follows DUAL_SWORD and has to hide both swords; the last
            // row has to hide the hammer.
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                victim->SetWeapon(c.weapon);
                EXPECT_EQ(Shown(victim->gun), c.gun);
                EXPECT_EQ(Shown(victim->hammer), c.hammer);
                EXPECT_EQ(Shown(victim->flamethrowerParts[0]), c.flame0);
                EXPECT_EQ(Shown(victim->flamethrowerParts[1]), c.flame1);
                EXPECT_EQ(Shown(victim->swords[0]), c.sword0);
                EXPECT_EQ(Shown(victim->swords[1]), c.sword1);
            }
            ExecutionPlayer* executioner = staged->GetComponentInChildren<ExecutionPlayer>(true);
            ASSERT_NE(executioner, nullptr);
            // No frame has been stepped since Instantiate, so the root must have handed its delay
            // over by the time that call returned.
            EXPECT_FLOAT_EQ(executioner->Delay, staged->GetComponent<ExecutionPrefab>()->delayAfterExecution);
            ASSERT_NE(executioner->FramingPoint(), nullptr);
            EXPECT_EQ(executioner->FramingPoint()->GetGameObject().Name(), "Chest");
            EXPECT_EQ(staged->GetComponent<ExecutionPrefab>()->bossModels.size(), 12u) << "one per boss kind";
            engine::Destroy(staged);
            // Destroy takes effect at the frame's end, so one frame is stepped to clear this
            // template out before the next one is made in the same world.
            w.Frames(1);
        }
    }
}

TEST(ExecutionPlayer, ASwordChangeSwapsTheLightsaberForTheNamedSword) {
    struct Case {
        const char* sword;
        bool lightsaber, katana;
    };
    test::HeroWorld w;
    // An unknown name must fall back to the lightsaber instead of leaving the hero double with an
    // empty hand.
    for (const Case& c : {Case{"Lightsaber", true, false}, Case{"Katana", false, true}, Case{"No Such Sword", true, false}}) {
        SCOPED_TRACE(c.sword);
        engine::GameObject* staged = engine::Instantiate(w.library.LoadTemplate("templates/finishers/Slash Masked.json"));
        ExecutionPlayer* executioner = staged->GetComponentInChildren<ExecutionPlayer>(true);
        executioner->ChangeSword(c.sword);
        // The two swords are looked up by name under the sword transform. Both are checked, since
        // showing the new one without hiding the old would leave two blades in one hand.
        EXPECT_EQ(executioner->sword->Find("Lightsaber")->GetGameObject().ActiveSelf(), c.lightsaber);
        EXPECT_EQ(executioner->sword->Find("Katana")->GetGameObject().ActiveSelf(), c.katana);
        engine::Destroy(staged);
        w.Frames(1);
    }
}

}  // namespace
