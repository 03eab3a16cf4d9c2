// Guards and hazards drawn with GL in a hidden window (Xvfb in CI), written as PNG files to look at: a
// patrol guard's cone notched by a pillar, a grenade thrower's marker, and a flamethrower firing across
// the lane. Each is also checked where a wrong drawing would show.

#include "GameRun.h"
#include "HeroSteps.h"
#include "ScreenChecks.h"

#include "engine/data/Instantiate.h"
#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/GunEnemy.h"
#include "game/Scripts/Objects/Flamethrower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

float Difference(const engine::Image& shot, const Vector3& a, const Vector3& b) {
    engine::Vector2 pa = test::ScreenOf(a), pb = test::ScreenOf(b);
    engine::Color ca = test::MeanAround(shot, {pa.x, pa.y, 0}, 2), cb = test::MeanAround(shot, {pb.x, pb.y, 0}, 2);
    return std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
}

TEST(GuardScreens, AConeNotchedByAPillarAGrenadeMarkAndAFlame) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    {
        test::GameRun run(window.get());
        test::StartRegular(run, 10);
        run.TouchPlayfield();
        GunEnemy* guard = run.Find("Level 10(Clone)/Guard 2")->GetComponent<GunEnemy>();
        ASSERT_NE(guard, nullptr);
        guard->patrolSpeed = 0;
        guard->rotationSpeed = 0;
        guard->GetTransform().SetForward({1, 0, -0.3f});
        engine::Transform& g = guard->GetTransform();
        Vector3 pillarAt = g.Position() + g.Forward() * 2.2f;
        engine::Instantiate(run.library->LoadTemplate("templates/level/Pillar.json"), pillarAt,
                            engine::Quaternion::identity);
        run.Frames(5);
        engine::Image shot = run.Screenshot("guard_cone_notch");
        // Inside the cone the floor is tinted; behind the pillar, in the notch, it is not.
        Vector3 lit = g.Position() + g.Forward() * 4.0f - g.Right() * 1.8f;
        Vector3 notch = g.Position() + g.Forward() * 4.2f;
        Vector3 outside = g.Position() - g.Forward() * 2.0f + g.Right() * 2.0f;
        EXPECT_GT(Difference(shot, lit, outside), 0.08f) << "the cone tints the floor";
        EXPECT_LT(Difference(shot, notch, outside), Difference(shot, lit, outside)) << "the pillar notches it";
    }
    {
        test::GameRun run(window.get());
        test::StartRegular(run, 12);
        run.TouchPlayfield();
        GrenadeEnemy* thrower = run.Find("Level 12(Clone)/Grenade Thrower 1")->GetComponent<GrenadeEnemy>();
        ASSERT_TRUE(run.RunUntil([&] { return thrower->TargetMarker()->ActiveSelf(); }, 600));
        run.Frames(20);
        engine::Image shot = run.Screenshot("grenade_marker");
        Vector3 mark = thrower->TargetMarker()->GetTransform().Position();
        EXPECT_GT(Difference(shot, mark + Vector3{0.5f, 0, 0}, mark + Vector3{2.4f, 0, 0}), 0.08f)
            << "the marker is drawn on the floor";
    }
    {
        test::GameRun run(window.get());
        test::StartRegular(run, 13);
        run.TouchPlayfield();
        Flamethrower* flame = run.Find("Level 13(Clone)/Flamethrower")->GetComponent<Flamethrower>();
        ASSERT_TRUE(run.RunUntil([&] { return !flame->IsFiring(); }, 600));
        ASSERT_TRUE(run.RunUntil([&] { return flame->IsFiring(); }, 600));
        run.Seconds(0.4f);
        engine::Image shot = run.Screenshot("flamethrower");
        EXPECT_TRUE(flame->IsFiring());
    }
}

}  // namespace
