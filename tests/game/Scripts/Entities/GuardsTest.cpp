// The guards' and hazards' rules, each on its own: the cone's rays, the patrol route, the attack range
// with its slack, the fire cadence, the grenade's launch, the block grid, and the content errors.

#include "HeroTestSupport.h"

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Entities/VisionCone.h"
#include "game/Scripts/Objects/FallingBlockSpawner.h"
#include "game/Scripts/Objects/GrenadeSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

constexpr float kRad = 0.017453292f;

TEST(VisionCone, RaysRunEvenlyFromOneEdgeOfTheConeToTheOther) {
    struct Case {
        int rays;
        float degrees;
        float first, step;  // degrees
    };
    for (const Case c : {Case{120, 90, -45, 90.0f / 119.0f}, Case{3, 60, -30, 30}, Case{2, 10, -5, 10}}) {
        SCOPED_TRACE(c.rays);
        std::vector<float> angles = VisionCone::RayAngles(c.rays, c.degrees * kRad);
        ASSERT_EQ(angles.size(), static_cast<size_t>(c.rays));
        for (int k = 0; k < c.rays; ++k) EXPECT_NEAR(angles[k] / kRad, c.first + c.step * k, 1e-3f);
        EXPECT_NEAR(angles.back() / kRad, c.degrees / 2, 1e-3f) << "the last ray lies on the other edge";
    }
}

TEST(GunEnemy, TheRoutePingPongsBetweenItsEnds) {
    struct Case {
        int count;
        std::vector<int> order;  // targets after the first, from child 1 on
        std::vector<int> endsAt;  // steps (0-based) that turned round
    };
    for (const Case& c : {Case{2, {1, 0, 1, 0, 1}, {1, 2, 3, 4}}, Case{3, {1, 2, 1, 0, 1, 2, 1}, {2, 4, 6}}}) {
        SCOPED_TRACE(c.count);
        bool back = false, atEnd = false;
        // Creation chooses child 1 from child 0.
        int current = GunEnemy::NextWaypoint(0, c.count, back, atEnd);
        std::vector<int> seen{current}, ends;
        EXPECT_FALSE(atEnd);
        for (int step = 1; seen.size() < c.order.size(); ++step) {
            current = GunEnemy::NextWaypoint(current, c.count, back, atEnd);
            seen.push_back(current);
            if (atEnd) ends.push_back(step);
        }
        EXPECT_EQ(seen, c.order);
        EXPECT_EQ(ends, c.endsAt);
    }
}

TEST(GunEnemy, KeepsAttackingUntilTheHeroIsThreeQuartersOfAUnitPastItsRange) {
    struct Case {
        float distance;
        bool wasInRange, inRange;
    };
    for (const Case c : {Case{5.0f, false, true}, Case{5.01f, false, false}, Case{5.5f, true, true},
                         Case{5.75f, true, true}, Case{5.76f, true, false}, Case{0.0f, false, true}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(GunEnemy::InAttackRange(c.distance, 5.0f, c.wasInRange), c.inRange);
    }
}

// A gun guard from the shipped template, facing the hero 3 units in front of it.
GunEnemy* MakeGuard(test::HeroWorld& w, const Vector3& at, float yaw) {
    engine::GameObject* o = engine::Instantiate(w.library.LoadTemplate("templates/level/Gun Guard.json"), at,
                                                engine::Quaternion::Euler(0, yaw, 0));
    return o ? o->GetComponent<GunEnemy>() : nullptr;
}

TEST(GunEnemy, AtRateTwoTheFirstShotComesHalfASecondAfterAimingThenEveryHalfSecond) {
    test::HeroWorld w;
    Player* hero = w.MakeHero(LevelType::Execute, false, {0, 0, -3});
    w.Land(*hero);
    GunEnemy* guard = MakeGuard(w, {0, 0, 0}, 180);
    ASSERT_NE(guard, nullptr);
    guard->gunFireRate = 2;
    int start = hero->hp;
    struct Check {
        int frame, lost;
    };
    int frame = 0;
    for (const Check c : {Check{28, 0}, Check{32, 1}, Check{58, 1}, Check{62, 2}, Check{92, 3}}) {
        w.Frames(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(start - hero->hp, c.lost) << "at frame " << c.frame;
    }
    EXPECT_TRUE(guard->PlayerInSightRange());
    EXPECT_TRUE(guard->Cone()->IsChasing());
}

TEST(GunEnemy, ARouteOfOneWaypointIsAContentErrorAndTheGuardStands) {
    test::HeroWorld w;
    Player* hero = w.MakeHero(LevelType::Execute, false, {0, 0, -20});
    w.Land(*hero);
    engine::GameObject* route = engine::GameObject::Create("Short Route");
    engine::GameObject::Create("Only Point")->GetTransform().SetParent(&route->GetTransform());
    engine::LogCapture log;
    GunEnemy* guard = MakeGuard(w, {0, 0, 0}, 0);
    guard->waypointsParent = &route->GetTransform();
    w.Frames(30);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    std::string text = log.Lines()[0].text;
    EXPECT_NE(text.find("Gun Guard"), std::string::npos) << text;
    EXPECT_NE(text.find("waypointsParent"), std::string::npos) << text;
    test::ExpectNear(guard->GetTransform().Position(), {0, 0, 0});
    EXPECT_FALSE(guard->IsWalking());
}

TEST(GrenadeLaunch, TheElevationRisesWithTheClimb) {
    struct Case {
        float climb, elevation;
    };
    for (const Case c : {Case{0, 45}, Case{-3, 45}, Case{5, 45}, Case{7, 55}, Case{10, 55}, Case{12, 65}}) {
        SCOPED_TRACE(c.climb);
        EXPECT_FLOAT_EQ(GrenadeSpawner::ElevationFor({0, 0, 0}, {0, c.climb, 8}, 45), c.elevation);
    }
}

TEST(GrenadeLaunch, TenUnitsAwayOnTheLevelAtFortyFiveDegreesNeedsTheRootOfGTimesTen) {
    struct Case {
        Vector3 target;
        Vector3 direction;  // of the horizontal part
    };
    for (const Case& c : {Case{{0, 0, 10}, {0, 0, 1}}, Case{{10, 0, 0}, {1, 0, 0}}, Case{{0, 0, -10}, {0, 0, -1}}}) {
        engine::LogCapture log;
        GrenadeSpawner::Launch launch = GrenadeSpawner::CalculateLaunch({0, 0, 0}, c.target, 45, 9.81f, "test");
        float v = std::sqrt(9.81f * 10.0f);
        EXPECT_NEAR(launch.velocity.Magnitude(), v, 1e-3f);
        EXPECT_NEAR(launch.velocity.y, v * std::sqrt(0.5f), 1e-3f) << "split equally between up and forward";
        test::ExpectNear({launch.velocity.x, 0, launch.velocity.z}, c.direction * (v * std::sqrt(0.5f)));
        EXPECT_FALSE(launch.dropAtTarget);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(GrenadeLaunch, ATargetOutOfReachIsThrownSteeperOrDroppedNeverWithANonFiniteSpeed) {
    struct Case {
        const char* name;
        Vector3 target;
        bool dropped;
        float elevation;
    };
    // At 45 degrees a target 4.9 up and 4 away cannot be reached (4 tan 45 - 4.9 < 0); at 80 it can.
    for (const Case& c : {Case{"steeper", {0, 4.9f, 4}, false, GrenadeSpawner::kSteepestThrow},
                          Case{"straight above", {0, 3, 0}, true, 45}, Case{"far too high", {0, 200, 1}, true, 65}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        GrenadeSpawner::Launch launch = GrenadeSpawner::CalculateLaunch({0, 0, 0}, c.target, 45, 9.81f, "Thrower 7");
        EXPECT_TRUE(std::isfinite(launch.velocity.x) && std::isfinite(launch.velocity.y) &&
                    std::isfinite(launch.velocity.z));
        EXPECT_EQ(launch.dropAtTarget, c.dropped);
        EXPECT_FLOAT_EQ(launch.elevation, c.elevation);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("Thrower 7"), std::string::npos) << log.Lines()[0].text;
        if (!c.dropped) {
            // The steeper throw still lands on the target: simulate the arc.
            Vector3 p{0, 0, 0}, v = launch.velocity;
            float dt = 1e-4f;
            while (v.y > 0 || p.y > c.target.y) {
                p = p + v * dt;
                v.y -= 9.81f * dt;
            }
            EXPECT_NEAR(p.z, c.target.z, 0.05f);
        }
    }
}

TEST(FallingBlockSpawner, TheGridIsCentredOnTheSpawner) {
    std::vector<Vector3> cells;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) cells.push_back(FallingBlockSpawner::CellPosition(i, j, 2.0f, 3, 2));
    const std::vector<Vector3> expected = {{-2, 0, -1}, {-2, 0, 1}, {0, 0, -1}, {0, 0, 1}, {2, 0, -1}, {2, 0, 1}};
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t k = 0; k < cells.size(); ++k) test::ExpectNear(cells[k], expected[k]);
}

}  // namespace
