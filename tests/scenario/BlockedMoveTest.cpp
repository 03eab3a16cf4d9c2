// The hero pushed against something solid: it slides along what it meets at a slant, stands (not
// running in place) against what it meets head-on, and frees a hostage it is pushing into even when
// it first touched it while busy; run off the floor it is put back. And a body thrown at a wall meets it.

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"
#include "ScriptedPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/Scripts/Entities/EnemyRagdoll.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/Container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

// Puts the hero there, on its own height, and lets a step take its contacts.
void PlaceHero(test::GameRun& run, Vector3 at) {
    at.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(at);
    run.Frames(2);
}

void Land(test::GameRun& run) {
    ASSERT_TRUE(run.RunUntil([&] { return run.Hero().IsOnGround; }, 120)) << "the hero never landed";
}

}  // namespace

TEST(BlockedMove, AgainstACrateTheHeroStandsHeadOnAndSlidesAtASlant) {
    struct Case {
        const char* name;
        Vector2 push;   // on the stick, pixels
        bool slides;    // along the crate's face, running
        float seconds;  // a slide ends before the crate's edge
    };
    const Case cases[] = {
        {"head-on", {0, 200}, false, 0.6f},
        {"at a slant", {120, 160}, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameRun run;
        test::StartRegular(run, test::LevelList::RegularNumber("Level 1"));
        Land(run);
        Player& hero = run.Hero();
        // Level 1's first crate stands at (-4.3, 10), 1.2 m square; the hero just short of its near face.
        PlaceHero(run, run.InLevel({-4.3f, 0, 8.95f}));
        Vector2 middle{270, 300};
        engine::Input::InjectPointerDown(middle);
        run.Frames(1);
        engine::Input::InjectPointerMove(middle + c.push);
        Vector3 from = hero.GetTransform().Position();
        run.Seconds(c.seconds);
        Vector3 moved = hero.GetTransform().Position() - from;
        EXPECT_LT(std::abs(moved.z), 0.3f) << "the crate holds it";
        if (c.slides) {
            EXPECT_GT(moved.x, 0.3f) << "it slides along the crate's face";
            EXPECT_TRUE(test::HeroRunning(hero));
        } else {
            EXPECT_LT(std::abs(moved.x), 0.1f);
            EXPECT_FALSE(test::HeroRunning(hero)) << "it stands, not running in place";
            // Turned away it runs again.
            engine::Input::InjectPointerMove(middle + Vector2{200, 0});
            run.Seconds(0.3f);
            EXPECT_TRUE(test::HeroRunning(hero));
            EXPECT_GT(hero.GetTransform().Position().x - from.x, 0.8f);
        }
        engine::Input::InjectPointerUp(middle);
        run.Frames(1);
    }
}

TEST(BlockedMove, AHostageFirstTouchedWhileBusyIsFreedOnceTheHeroIsFree) {
    test::GameRun run;
    test::StartRegular(run, test::LevelList::RegularNumber("Level 7"));
    Land(run);
    run.TouchPlayfield();
    Player& hero = run.Hero();
    Hostage* hostage = nullptr;
    for (Hostage* h : run.world.FindObjectsOfType<Hostage>())
        if (h->GetGameObject().Name() == "Hostage 1") hostage = h;
    ASSERT_NE(hostage, nullptr);
    hero.IsBusy = true;  // a finisher's end, say
    PlaceHero(run, hostage->GetTransform().Position() - Vector3{0, 0, 0.8f});
    run.Frames(5);
    ASSERT_FALSE(hostage->rescued) << "a busy hero frees nobody";
    hero.IsBusy = false;
    EXPECT_TRUE(run.RunUntil([&] { return hostage->rescued; }, 10)) << "still touching, it is freed";
}

// Whatever the power bar's fill, a guard thrown at an electric wall meets it and hangs there, and one
// thrown at a container lands inside; a wall's guard without the bar (Rescue 3) is thrown at it too.
TEST(BlockedMove, AGuardThrownAtAWallOrContainerMeetsItAtAnyPower) {
    struct Fill {
        const char* name;
        std::function<bool(float)> stopAt;
    };
    const Fill fills[] = {
        {"low", [](float fill) { return fill <= 0.1f; }},
        {"middle", [](float fill) { return fill >= 0.45f && fill <= 0.55f; }},
        {"full", [](float fill) { return fill >= 0.95f; }},
    };
    struct Level {
        const char* name;
        bool powerBar;
        bool container;
    };
    const Level levels[] = {{"Level 7", true, false}, {"Rescue 3", false, false}, {"Level 4", true, true}};
    for (const Level& level : levels)
        for (const Fill& fill : fills) {
            if (!level.powerBar && &fill != &fills[0]) continue;
            SCOPED_TRACE(std::string(level.name) + ", " + fill.name);
            test::GameRun run(nullptr, test::GameRun::Drawing::Off);
            test::StartRegular(run, test::LevelList::RegularNumber(level.name));
            Container* container = run.world.FindObjectOfType<Container>();
            int bars = 0;
            float stoppedAt = -1.0f;
            test::ScriptedPlayer::Options options;
            options.stopPowerBarAt = [&](float value) {
                bool stop = fill.stopAt(value);
                if (stop) ++bars, stoppedAt = value;
                return stop;
            };
            test::ScriptedPlayer player(run, options);
            test::LevelResult result = player.Play();
            EXPECT_EQ(result.end, test::LevelEnd::Won) << result.note;
            EXPECT_EQ(bars, level.powerBar ? 1 : 0);
            if (level.container) {
                ASSERT_NE(container, nullptr);
                EXPECT_TRUE(container->Triggered()) << "the guard lands inside (stopped at " << stoppedAt << ")";
                continue;
            }
            std::vector<EnemyRagdoll*> ragdolls = run.world.FindObjectsOfType<EnemyRagdoll>();
            EXPECT_EQ(std::count_if(ragdolls.begin(), ragdolls.end(), [](EnemyRagdoll* r) { return r->IsOnElectricWall(); }), 1)
                << "the thrown guard hangs on the wall (stopped at " << stoppedAt << ")";
        }
}

// The floor's far end has no wall: a hero run off it is put back on the floor, not left falling.
TEST(BlockedMove, AHeroRunOffTheFloorsEndIsPutBackOnTheFloor) {
    test::GameRun run;
    test::StartRegular(run, test::LevelList::RegularNumber("Level 1"));
    Land(run);
    run.TouchPlayfield();
    Player& hero = run.Hero();
    hero.GetTransform().SetPosition(run.InLevel({0, 0.5f, 23.5f}));  // just past the floor's end
    run.Frames(2);
    EXPECT_TRUE(run.RunUntil([&] { return hero.GetTransform().Position().y < -3.0f; }, 120)) << "it falls";
    EXPECT_TRUE(run.RunUntil([&] { return hero.IsOnGround && !hero.IsBusy && hero.GetTransform().Position().y > -0.5f; },
                             60 * 4))
        << "back on the floor, at y " << hero.GetTransform().Position().y;
    EXPECT_FALSE(hero.IsDead);
    EXPECT_LT(std::abs(run.Hero().GetTransform().Position().z - run.InLevel({0, 0, 0}).z), 22.0f) << "on the floor";
}
