// The hero held up by scenery round the floor: against a pillar or a barrier it slides or stands, never
// runs in place; at the floor's start end it stays on the floor.

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Scripts/Entities/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

namespace {

using engine::Vector2;
using engine::Vector3;

void StartOnTheFloor(test::GameRun& run, const char* level) {
    test::StartRegular(run, test::LevelList::RegularNumber(level));
    ASSERT_TRUE(run.RunUntil([&] { return run.Hero().IsOnGround; }, 120)) << "the hero never landed";
}

void PlaceHero(test::GameRun& run, Vector3 at) {
    at.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(at);
    run.Frames(2);
}

// Holds the stick for `seconds`; returns the worst share of its running pace the hero made over any
// 0.4 s it ran throughout (1 where it kept pace or never ran that long), the pace being what the run
// animation plays at.
float HoldStick(test::GameRun& run, Vector2 push, float seconds) {
    constexpr float kWindow = 0.4f;
    struct Sample {
        float time;
        Vector3 at;
        float pace;  // m/s, 0 when not running
    };
    Player& hero = run.Hero();
    engine::Animator* anim = hero.GetComponentInChildren<engine::Animator>();
    Vector2 middle{270, 300};
    engine::Input::InjectPointerDown(middle);
    run.Frames(1);
    engine::Input::InjectPointerMove(middle + push);
    std::deque<Sample> recent;
    float worst = 1.0f;
    for (float start = engine::Time::time; engine::Time::time - start < seconds;) {
        run.Frames(1);
        Vector3 at = hero.GetTransform().Position();
        at.y = 0.0f;
        float pace = test::HeroRunning(hero) && anim ? anim->GetFloat("MovementSpeed") * hero.movementSpeed : 0.0f;
        recent.push_back({engine::Time::time, at, pace});
        while (recent.size() > 1 && recent.back().time - recent[1].time >= kWindow) recent.pop_front();
        if (recent.back().time - recent.front().time < kWindow) continue;
        float slowest = pace;
        for (const Sample& s : recent) slowest = std::min(slowest, s.pace);
        if (slowest <= 0.0f) continue;
        float made = Vector3::Distance(recent.front().at, at) / (recent.back().time - recent.front().time);
        worst = std::min(worst, made / slowest);
    }
    engine::Input::InjectPointerUp(middle);
    run.Frames(1);
    return worst;
}

}  // namespace

TEST(PillarAndEdge, AgainstAPillarOrBarrierTheHeroNeverRunsInPlace) {
    struct Case {
        const char* name;
        const char* level;
        Vector3 from;  // template coordinates
        Vector2 push;  // on the stick, pixels
    };
    // Level 1's Pillar 2 stands at (-4.3, 0), 1.1 m square, 0.65 m from the left wall's face; Level 4's
    // Barrier 1 at (-4.3, -8), 0.7 m by 3.1 m.
    const Case cases[] = {
        {"pillar head-on", "Level 1", {-4.3f, 0, -0.95f}, {0, 200}},
        {"pillar's corner", "Level 1", {-3.85f, 0, -0.95f}, {0, 200}},
        {"pillar at a slant", "Level 1", {-4.3f, 0, -0.95f}, {-120, 160}},
        {"pillar nearly head-on", "Level 1", {-4.3f, 0, -0.95f}, {-35, 200}},
        {"pillar a little off head-on", "Level 1", {-4.3f, 0, -0.95f}, {-60, 200}},
        {"between pillar and wall", "Level 1", {-5.15f, 0, -1.2f}, {0, 200}},
        {"barrier's side", "Level 4", {-3.55f, 0, -8.0f}, {-200, 0}},
        {"barrier's end", "Level 4", {-4.3f, 0, -9.95f}, {0, 200}},
        {"barrier's end at a slant", "Level 4", {-4.3f, 0, -9.95f}, {-60, 200}},
    };
    for (bool window : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + ", " + c.name + (window ? ", a window's frames" : ", fixed frames"));
        test::GameRun run;
        StartOnTheFloor(run, c.level);
        if (window) run.VaryFrameLengths(7);
        PlaceHero(run, run.InLevel(c.from));
        float share = HoldStick(run, c.push, 1.5f);
        EXPECT_GT(share, 0.6f) << "ran at a pace it did not make (" << share << " of it), at "
                             << run.Hero().GetTransform().Position().x << ", "
                             << run.Hero().GetTransform().Position().z;
    }
}

TEST(PillarAndEdge, AtTheFloorsStartEndTheHeroStaysOnTheFloor) {
    struct Case {
        const char* level;
        Vector2 push;
    };
    const Case cases[] = {{"Level 4", {0, -200}}, {"Level 1", {80, -200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test::GameRun run;
        StartOnTheFloor(run, c.level);
        Player& hero = run.Hero();
        float floorY = hero.GetTransform().Position().y;
        PlaceHero(run, run.InLevel({0, 0, -20.5f}));  // the floor ends at -22
        HoldStick(run, c.push, 2.0f);
        Vector3 at = hero.GetTransform().Position();
        EXPECT_GT(at.z, run.InLevel({0, 0, -22.0f}).z) << "past the floor's start end";
        EXPECT_NEAR(at.y, floorY, 0.2f) << "not on the floor";
        EXPECT_FALSE(hero.IsBusy) << "not put back: it never fell";
    }
}
