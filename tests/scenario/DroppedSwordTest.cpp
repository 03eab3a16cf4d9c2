// A killed guard's sword leaves the limp hand and lies on the floor as a dropped one would, instead of
// standing up from the body.

#include "GameRun.h"
#include "HeroSteps.h"
#include "LevelList.h"

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "support/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <iostream>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

// Swords drawn where nobody alive holds them (the finishers' doubles wait out of sight among them).
std::set<engine::SkinnedMeshRenderer*> UnheldSwords(test::GameRun& run) {
    std::set<engine::SkinnedMeshRenderer*> swords;
    for (engine::SkinnedMeshRenderer* r : run.world.FindObjectsOfType<engine::SkinnedMeshRenderer>())
        if (r->GetGameObject().Name() == "Sword" && r->GetGameObject().ActiveInHierarchy() &&
            !r->GetComponentInParent<Enemy>() && !r->GetComponentInParent<Player>())
            swords.insert(r);
    return swords;
}

}  // namespace

TEST(DroppedSword, AKilledGuardsSwordLiesOnTheFloor) {
    struct Case {
        const char* level;  // an Execute level's ragdolls and a Rampage level's
        Vector3 blow;
    };
    const Case cases[] = {{"Level 1", {0, 0, 1}}, {"Level 4", {0, 0, 1}}, {"Level 4", {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        test::StartRegular(run, test::LevelList::RegularNumber(c.level));
        ASSERT_TRUE(run.RunUntil([&] { return run.Hero().IsOnGround; }, 120));
        float floor = run.Hero().GetTransform().Position().y;
        std::vector<Enemy*> enemies = run.world.FindObjectsOfType<Enemy>();
        ASSERT_GE(enemies.size(), 2u);
        std::set<engine::SkinnedMeshRenderer*> before = UnheldSwords(run);
        for (int i = 0; i < 2; ++i) enemies[i]->Ragdoll(c.blow, 1.0f);
        run.Seconds(4.0f);
        std::vector<engine::SkinnedMeshRenderer*> swords;
        for (engine::SkinnedMeshRenderer* r : UnheldSwords(run))
            if (!before.count(r)) swords.push_back(r);
        EXPECT_EQ(swords.size(), 2u) << "one each";
        engine::Camera* view = engine::Camera::Main();
        ASSERT_NE(view, nullptr);
        for (engine::SkinnedMeshRenderer* sword : swords) {
            // The katana runs along its object's z: the grip's end to the blade's tip.
            EXPECT_TRUE(view->DrawsLayer(sword->GetGameObject().Layer())) << "the game's view hides it";
            const engine::Transform& t = sword->GetTransform();
            for (float along : {-0.125f, 0.92f}) {
                Vector3 at = t.TransformPoint({0, 0, along});
                EXPECT_LT(at.y - floor, 0.3f) << "stands up from the floor, at " << at.x << ", " << at.z;
                EXPECT_GT(at.y - floor, -0.1f) << "sunk into the floor, at " << at.x << ", " << at.z;
            }
        }
    }
}

// Two guards of a Rampage level killed in front of the hero, three seconds later: bodies and swords on the
// floor.
TEST(DroppedSwordScreens, TwoKilledGuardsThreeSecondsLater) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, test::LevelList::RegularNumber("Level 4"));
    ASSERT_TRUE(run.RunUntil([&] { return run.Hero().IsOnGround; }, 120));
    std::vector<Enemy*> enemies = run.world.FindObjectsOfType<Enemy>();
    ASSERT_GE(enemies.size(), 2u);
    Vector3 first = enemies[0]->GetTransform().Position();
    for (int i = 0; i < 2; ++i) enemies[i]->Ragdoll({0, 0, 1}, 0.3f);
    run.TouchPlayfield();
    // The follow view from a few metres short of the first body.
    Vector3 stand = first - Vector3{0, 0, 3.5f};
    stand.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(stand);
    run.Seconds(3.0f);
    run.DrawFrame();
    std::filesystem::path png = test::ScreenshotFile("dropped_swords");
    EXPECT_TRUE(run.render->SaveScreenshot(png));
    std::cout << png.string() << "\n";
}
