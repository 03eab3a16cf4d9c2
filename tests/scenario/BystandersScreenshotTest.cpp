// Bystander levels drawn with GL in a hidden window (Xvfb in CI), written as PNG files to look at: the hero
// before a colour gate, a Defend wave coming for the civilians, and freed hostages walking to the elevator.
// Each is also checked where a wrong drawing would show.

#include "GameRun.h"
#include "LevelList.h"
#include "HeroSteps.h"
#include "ScreenChecks.h"
#include "ScriptedPlayer.h"

#include "engine/platform/Window.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/Gate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;
using test::ScriptedPlayer;

// The points are projected when this is called, not when the shot was taken, so no frame may run
// between the screenshot and the comparison. Each mean takes in a radius of 2 around its point,
// which evens out single pixels. The result adds up the gaps of the three channels: two colours
// 0.05 apart in each of red, green and blue give 0.15.
float Difference(const engine::Image& shot, const Vector3& a, const Vector3& b) {
    engine::Vector2 pa = test::ScreenOf(a), pb = test::ScreenOf(b);
    engine::Color ca = test::MeanAround(shot, {pa.x, pa.y, 0}, 2), cb = test::MeanAround(shot, {pb.x, pb.y, 0}, 2);
    return std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
}

TEST(BystanderScreens, AColourGateADefendWaveAndHostagesWalkingToTheElevator) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    {
        test::GameRun run(window.get());
        test::StartRegular(run, 6);
        run.TouchPlayfield();
        run.Frames(30);
        engine::Image shot = run.Screenshot("colour_gate");
        Gate* first = nullptr;
        // Picks the gate with the smallest z whatever order the search returns them in. On equal z
        // the one found first stays.
        for (Gate* g : run.world.FindObjectsOfType<Gate>())
            if (!first || g->GetTransform().Position().z < first->GetTransform().Position().z) first = g;
        ASSERT_NE(first, nullptr);
        const auto& panels = first->Panels();
        // Fatal, because panels 0 and 1 are indexed right below.
        ASSERT_EQ(panels.size(), 3u);
        Vector3 left = panels[0]->GetTransform().Position(), middle = panels[1]->GetTransform().Position();
        EXPECT_GT(Difference(shot, left, middle), 0.15f) << "the panels show their palette colours";
    }
    {
        test::GameRun run(window.get());
        test::StartRegular(run, test::LevelList::RegularNumber("Defend 2"));
        run.TouchPlayfield();
        // The count starts from zero on each call, so three chasers have to be past the mark in
        // the same frame. Chasers that crossed it earlier and are gone do not add up. The wait
        // gives up after 1200 frames.
        ASSERT_TRUE(run.RunUntil(
            [&] {
                int coming = 0;
                for (ChasingEnemy* c : run.world.FindObjectsOfType<ChasingEnemy>())
                    if (c->GetTransform().Position().z < run.InLevel({0, 0, 14}).z) ++coming;
                return coming >= 3;
            },
            60 * 20));
        engine::Image shot = run.Screenshot("defend_wave");
        Civilian* civilian = run.world.FindObjectOfType<Civilian>();
        ASSERT_NE(civilian, nullptr);
        Vector3 c = civilian->GetTransform().Position();
        // Compares a point one unit above the civilian's origin with one 1.3 units to its side at
        // the height of the origin.
        EXPECT_GT(Difference(shot, c + Vector3{0, 1.0f, 0}, c + Vector3{1.3f, 0.0f, 0}), 0.05f)
            << "the civilian's body stands out from the floor";
    }
    {
        test::GameRun run(window.get());
        test::StartRegular(run, test::LevelList::RegularNumber("Rescue 2"));
        bool taken = false;
        engine::Image walking;
        ScriptedPlayer::Options options;
        int sinceFinish = 0;
        options.everyFrame = [&] {
            // The order of the conditions matters: the counter only goes up once the hero has
            // finished and no shot exists yet. The first 39 finished frames return early and the
            // 40th takes the picture, which gives the hostages time to set off. Later frames stop
            // at the first condition, so the file is written once.
            if (taken || !run.Hero().IsFinished() || ++sinceFinish < 40) return;
            walking = run.Screenshot("hostages_to_elevator");
            taken = true;
        };
        // The callback holds references to the locals above. They are declared before the player
        // and so outlive it.
        ScriptedPlayer player(run, options);
        test::LevelResult result = player.Play();
        ASSERT_EQ(result.end, test::LevelEnd::Won) << result.note;
        ASSERT_TRUE(taken);
        int moving = 0;
        // Counted after the level has ended, not at the moment of the shot.
        for (Hostage* h : run.world.FindObjectsOfType<Hostage>()) moving += h->IsMovingToTarget() ? 1 : 0;
        EXPECT_EQ(moving, 3) << "every freed hostage on its way to its place";
    }
}

}  // namespace
