// The shoot-out and the occlusion fader drawn with GL in a hidden window (Xvfb in CI) and written as PNG
// files to look at: the first-person view with the crosshair on an enemy and the ammunition counter, and a
// faded wall with the hero standing behind it.

#include "GameRun.h"
#include "LevelList.h"
#include "HeroSteps.h"
#include "ScreenChecks.h"
#include "ShootoutGunner.h"

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Image.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/ShootOutScript.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Objects/FadingObject.h"
#include "game/Scripts/Utilities/FadeObjectBlockingObject.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

const int kShootout1 = test::LevelList::RegularNumber("Shootout 1");

TEST(ShootoutScreens, TheFirstPersonViewWithCrosshairAndCounter) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, test::LevelList::RegularNumber("Shootout 3"));
    run.TouchPlayfield();
    run.DefeatEnemies();
    ShootOutScript* trigger = run.world.FindObjectOfType<ShootOutScript>();
    ASSERT_NE(trigger, nullptr);
    Vector3 at = trigger->GetTransform().Position();
    at.y = run.Hero().GetTransform().Position().y;
    run.Hero().GetTransform().SetPosition(at);
    run.Frames(3);
    FPSPlayer* gunner = test::ShootoutGunner::Gunner();
    ASSERT_NE(gunner, nullptr);
    engine::Ref<FPSPlayer> alive(gunner);
    ASSERT_TRUE(run.RunUntil([&] { return alive->IntroFinished(); }, 120));
    // Two spawners send their first enemies; aim at one of them as it comes.
    ASSERT_TRUE(run.RunUntil([&] { return !run.world.FindObjectsOfType<ShootoutEnemy>().empty(); }, 120));
    run.Seconds(1.0f);
    test::ShootoutGunner finger;
    ShootoutEnemy* target = test::ShootoutGunner::NextTarget(*gunner);
    ASSERT_NE(target, nullptr);
    for (int i = 0; i < 6; ++i) {
        finger.AimAt(*gunner, test::ShootoutGunner::AnglesTo(*gunner, target->GetTransform().Position() + Vector3{0, 1.2f, 0}));
        run.Frames(1);
    }
    engine::Image shot = run.Screenshot("shootout_first_person");
    finger.Lift();
    run.Frames(1);
    engine::Color crosshair = run.Find("Canvas/Safe Area/In-Game Screen/Crosshair")->GetComponent<engine::UiImage>()->color;
    EXPECT_GT(crosshair.r, 0.9f) << "red over an enemy";
    EXPECT_TRUE(run.IsShown("Canvas/Safe Area/In-Game Screen/Ammo Display"));
    test::ExpectBodyStandsOut(shot, target->GetTransform().Position(),
                              target->GetTransform().Position() + Vector3{1.5f, 0, 0}, "the enemy in the sights");
}

TEST(ShootoutScreens, AFadedWallWithTheHeroBehindIt) {
    auto window = test::OpenHiddenWindow();
    RAZOR_REQUIRE_WINDOW(window);
    test::GameRun run(window.get());
    test::StartRegular(run, kShootout1);
    run.TouchPlayfield();
    run.Frames(2);
    FadeObjectBlockingObject* fader = run.world.FindObjectOfType<FadeObjectBlockingObject>();
    ASSERT_NE(fader, nullptr);
    engine::GameObject* wall = run.Find(run.LevelName() + "/Scenery/Wall 1");
    ASSERT_NE(wall, nullptr);
    Player& hero = run.Hero();
    const Vector3 wallAt = wall->GetTransform().Position();
    hero.GetTransform().SetPosition({wallAt.x + 0.6f, hero.GetTransform().Position().y, wallAt.z + 1.2f});
    run.Seconds(1.0f + 1.0f / fader->FadeSpeed);
    ASSERT_EQ(fader->ObjectsBlockingView.size(), 1u) << "the wall hides the hero";
    engine::Image shot = run.Screenshot("faded_wall_hero_behind");
    // The hero's chest shows through the wall: its colour differs from the faded wall's beside it.
    test::ExpectBodyStandsOut(shot, hero.GetTransform().Position(), wallAt + Vector3{-1.2f, 0.3f, 0}, "the hero behind the wall");
}

}  // namespace
