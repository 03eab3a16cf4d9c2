// The shoot-out sections of the regular levels, played headless through the real scenes with injected
// touches: the switch to the first-person gunner and back, a section won by shooting every enemy, running
// dry on the fourth attempt with three bullets, a revive that gives the stock back, and a wall that fades
// while it hides the hero and comes back after.

#include "GameRun.h"
#include "LevelList.h"
#include "HeroSteps.h"
#include "ShootoutGunner.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Entities/FPSPlayer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/ShootOutScript.h"
#include "game/Scripts/Entities/ShootoutEnemy.h"
#include "game/Scripts/Entities/ShootoutEnemySpawner.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/FadingObject.h"
#include "game/Scripts/UI/AmmoDisplay.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/Scripts/Utilities/FadeObjectBlockingObject.h"
#include "game/Scripts/Utilities/FPSCamera.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// The regular level number of "Shootout 1", the teaching section.
const int kShootout1 = test::LevelList::RegularNumber("Shootout 1");
// Also the prefix for the counter's children used below ("/Count", "/Icons", "/Hand Animation"),
// so a renamed counter is changed here once.
const std::string kCounter = "Canvas/Safe Area/In-Game Screen/Ammo Display";
const std::string kCrosshair = "Canvas/Safe Area/In-Game Screen/Crosshair";
const std::string kOutOfAmmo = "Canvas/Safe Area/In-Game Screen/Out Of Ammo";

// The level started, its sword fights won and the hero walked into the shoot-out trigger.
FPSPlayer* IntoShootout(test::GameRun& run, int level) {
    test::StartRegular(run, level);
    run.TouchPlayfield();
    run.DefeatEnemies();
    ShootOutScript* trigger = run.world.FindObjectOfType<ShootOutScript>();
    EXPECT_NE(trigger, nullptr);
    // The ASSERT macros need a function returning void, so this helper records the failure with
    // EXPECT and returns null; each caller has to assert on the result before using it.
    if (!trigger) return nullptr;
    Player& hero = run.Hero();
    Vector3 at = trigger->GetTransform().Position();
    // The hero keeps its own height, so the move to the trigger is a purely horizontal one.
    at.y = hero.GetTransform().Position().y;
    hero.GetTransform().SetPosition(at);
    run.Frames(3);
    FPSPlayer* gunner = test::ShootoutGunner::Gunner();
    EXPECT_NE(gunner, nullptr) << "walking into the trigger makes the gunner";
    return gunner;
}

// Reads the number the player sees, not the gunner's stock, so the two can be compared. std::stoi
// throws if the text does not start with a number.
int Shown(test::GameRun& run) { return std::stoi(run.TextOf(kCounter + "/Count")); }

// Holds the finger on a point of the view with no enemy in it (straight on, looking up over the enemies'
// heads: a short drag, so the finger never has to lift) until `done`; the frames on which a bullet left,
// counted from the press.
std::vector<int> FireIntoTheAir(test::GameRun& run, test::ShootoutGunner& finger, FPSPlayer& gunner,
                                const std::function<bool()>& done, int maxFrames = 600) {
    std::vector<int> shots;
    // Taken once, before the loop: the yaw is where the gunner looks now, and minRotY is the
    // highest look, since a smaller pitch points further up.
    engine::Vector2 sky{gunner.Yaw(), gunner.minRotY};
    int ammo = gunner.Ammo();
    // `done` is tested before each frame, so if it already holds, no touch is sent. Running out of
    // maxFrames ends the loop without a failure, so callers check the outcome themselves. The
    // finger is left down on return, which lets a second call go on with the same hold.
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        finger.AimAt(gunner, sky);
        run.Frames(1);
        // Any change of the stock counts as a shot, including the step from 0 to -1 on an attempt
        // with no bullets left.
        if (gunner.Ammo() != ammo) shots.push_back(frame);
        ammo = gunner.Ammo();
    }
    return shots;
}

TEST(Shootout, ASectionIsWonByShootingEveryEnemyAndHandsBackToTheHero) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    FPSPlayer* gunner = IntoShootout(run, test::LevelList::RegularNumber("Shootout 2"));
    ASSERT_NE(gunner, nullptr);
    GameManager& game = run.Game();
    // Kept to check at the end that the shoot-out gave the hero back where it stood.
    const Vector3 heroAt = run.Hero().GetTransform().Position();
    EXPECT_FALSE(CameraController::instance->GetGameObject().ActiveSelf()) << "the main camera is off";
    EXPECT_EQ(engine::Camera::Main(), gunner->cam->GetGameObject().GetComponent<engine::Camera>());
    EXPECT_EQ(FPSCamera::instance.Get(), gunner->cam->GetGameObject().GetComponent<FPSCamera>());
    EXPECT_TRUE(run.IsShown(kCrosshair));
    EXPECT_TRUE(run.IsShown(kCounter));
    EXPECT_FALSE(game.joystick->ActiveSelf());
    EXPECT_TRUE(run.Hero().IsBusy) << "the hero waits in its shoot-out pose";
    EXPECT_EQ(Shown(run), gunner->startingAmmo);
    EXPECT_EQ(game.ShootoutEnemies(), 3) << "one placed, two from the spawner";
    EXPECT_GT(gunner->cam->LocalPosition().Magnitude(), 0.5f) << "the view starts behind the hero's head";
    // A Ref turns false once its object is removed, which a raw pointer cannot show; the checks on
    // `alive` further down rely on that.
    engine::Ref<FPSPlayer> intro(gunner);
    ASSERT_TRUE(run.RunUntil([&] { return intro->IntroFinished(); }, 120));
    EXPECT_EQ(gunner->cam->LocalPosition(), Vector3::zero) << "and has glided into the gunner's eyes";

    int kills = 0;
    int spawnedSeen = 0;
    test::ShootoutGunner finger;
    engine::Ref<FPSPlayer> alive(gunner);
    ASSERT_TRUE(run.RunUntil([&] {
        // After the last kill the gunner stays for a while with StopShooting set, and is then
        // removed; the stock and angle limits are checked just while it can still shoot.
        if (FPSPlayer* g = alive.Get(); g && !g->StopShooting) {
            EXPECT_EQ(Shown(run), g->Ammo()) << "the counter shows the stock";
            EXPECT_GE(g->Pitch(), g->minRotY);
            EXPECT_LE(g->Pitch(), g->maxRotY);
            EXPECT_GE(g->Yaw(), g->minRotX);
            EXPECT_LE(g->Yaw(), g->maxRotX);
        }
        // Keeps the highest count one spawner has reached in any frame, not a sum over spawners.
        // The expected 2, with the one placed enemy, makes the 3 kills.
        for (ShootoutEnemySpawner* s : run.world.FindObjectsOfType<ShootoutEnemySpawner>())
            spawnedSeen = std::max(spawnedSeen, s->Spawned());
        kills = game.ShootoutEnemiesKilled();
        // The touch goes in after the checks and so acts on the next frame. `kills` lives outside
        // the lambda so that the failure message can print how far the section got.
        finger.Step();
        return kills == 3;
    }, 60 * 60)) << "shot " << kills << " of 3";
    finger.Lift();
    EXPECT_EQ(spawnedSeen, 2);
    ASSERT_TRUE(alive) << "the gunner stays through the wait after the last kill";
    EXPECT_TRUE(alive->StopShooting);
    // The extra 0.1 seconds carries the run past the end of the delay, so the checks below do not
    // fall on the very frame of the handover.
    run.Seconds(game.delayAfterShootout + 0.1f);
    EXPECT_FALSE(alive) << "then it is removed";
    EXPECT_TRUE(CameraController::instance->GetGameObject().ActiveSelf());
    EXPECT_FALSE(run.IsShown(kCrosshair));
    EXPECT_FALSE(run.IsShown(kCounter));
    EXPECT_TRUE(game.joystick->ActiveSelf());
    EXPECT_FALSE(run.Hero().IsBusy);
    EXPECT_LT((run.Hero().GetTransform().Position() - heroAt).Magnitude(), 0.05f);
    // Placed shoot-out enemies count toward the shoot-out only, so the kills reach the total.
    EXPECT_GE(game.EnemiesKilled(), game.TotalEnemies());
    run.ReachFinish();
    EXPECT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
}

TEST(Shootout, WithThreeBulletsTheFourthAttemptFailsTheLevelAndARevivePlaysOn) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    FPSPlayer* gunner = IntoShootout(run, kShootout1);
    ASSERT_NE(gunner, nullptr);
    ASSERT_EQ(gunner->startingAmmo, 3);
    ASSERT_EQ(gunner->Ammo(), 3) << "no ammunition upgrade bought";
    engine::Ref<FPSPlayer> alive(gunner);
    ASSERT_TRUE(run.RunUntil([&] { return alive->IntroFinished(); }, 120));

    test::ShootoutGunner finger;
    // The loop stops right after the third shot with the finger still down, so the next shot is
    // still a full delay away when the checks below run.
    std::vector<int> shots = FireIntoTheAir(run, finger, *gunner, [&] { return gunner->Ammo() == 0; });
    ASSERT_EQ(shots.size(), 3u);
    // Held down, it fires every 1 / gunFireRate: 15 frames at 4 shots a second, one more where the frame
    // times add up to a hair under the delay.
    const int delayFrames = static_cast<int>(std::lround(60.0f / gunner->gunFireRate));
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], delayFrames);
        EXPECT_LE(shots[i] - shots[i - 1], delayFrames + 1);
    }
    EXPECT_EQ(Shown(run), 0) << "the counter shows 0 after the third shot";
    // The count text is checked at once, the icons one frame later; the same order is used after
    // the revive.
    run.Frames(1);
    EXPECT_EQ(run.Find(kCounter + "/Icons")->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(run.Game().Finished) << "firing the last bullet is allowed";
    EXPECT_FALSE(run.IsShown(kOutOfAmmo));

    // The same hold continues, so the fourth attempt comes once the fire delay has passed: about
    // 15 frames at 4 shots a second, well within the 60 allowed.
    FireIntoTheAir(run, finger, *gunner, [&] { return run.Game().Finished; }, 60);
    finger.Lift();
    EXPECT_TRUE(run.Game().Finished) << "the fourth attempt fails the level";
    EXPECT_TRUE(run.IsShown(kOutOfAmmo));
    // An empty stock reads 0 and a failed attempt -1, which is how firing the last bullet differs
    // from running out.
    EXPECT_EQ(gunner->Ammo(), -1);
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::Revive; }));
    run.Seconds(0.5f);  // the revive offer grows in

    run.ReviveByWatchingAd();
    EXPECT_EQ(StateManager::currentState, State::Game);
    // The same gunner must have lived through the failure and the revive, as `gunner` is used
    // again from here on.
    ASSERT_TRUE(alive);
    EXPECT_EQ(gunner->Ammo(), 3) << "the revive gives the section's stock back";
    EXPECT_EQ(Shown(run), 3);
    run.Frames(1);
    EXPECT_EQ(run.Find(kCounter + "/Icons")->GetTransform().ChildCount(), 3);
    EXPECT_FALSE(run.IsShown(kOutOfAmmo));

    // And play on: the section is won and the level with it.
    ASSERT_TRUE(run.RunUntil([&] {
        // The earlier Lift cleared the finger's state, so the first Step that finds a target
        // presses afresh at the centre of the screen.
        finger.Step();
        return run.Game().ShootoutEnemiesKilled() == run.Game().ShootoutEnemies();
    }, 60 * 60));
    finger.Lift();
    EXPECT_FALSE(run.Game().Finished) << "the revived run did not fail again";
    run.Seconds(run.Game().delayAfterShootout + 0.1f);
    run.ReachFinish();
    EXPECT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
}

TEST(Shootout, TheTeachingSectionShowsTheHandUntilTheFirstShot) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    FPSPlayer* gunner = IntoShootout(run, kShootout1);
    ASSERT_NE(gunner, nullptr);
    // Checked before the intro ends, so the hand has to be there from the start of the section and
    // not just once firing is possible.
    EXPECT_TRUE(run.IsShown(kCounter + "/Hand Animation"));
    engine::Ref<FPSPlayer> alive(gunner);
    ASSERT_TRUE(run.RunUntil([&] { return alive->IntroFinished(); }, 120));
    test::ShootoutGunner finger;
    // The returned frames are ignored; the call serves to spend one bullet, and the loop ends as
    // soon as the stock drops below startingAmmo.
    FireIntoTheAir(run, finger, *gunner, [&] { return gunner->Ammo() < gunner->startingAmmo; });
    finger.Lift();
    EXPECT_FALSE(run.IsShown(kCounter + "/Hand Animation"));
}

TEST(Shootout, AWallBetweenTheCameraAndTheHeroFadesAndComesBack) {
    test::GameRun run(nullptr, test::GameRun::Drawing::Off);
    test::StartRegular(run, kShootout1);
    run.TouchPlayfield();
    run.Frames(2);
    FadeObjectBlockingObject* fader = run.world.FindObjectOfType<FadeObjectBlockingObject>();
    ASSERT_NE(fader, nullptr);
    engine::GameObject* wall = run.Find(run.LevelName() + "/Scenery/Wall 1");
    ASSERT_NE(wall, nullptr);
    FadingObject* fading = wall->GetComponent<FadingObject>();
    ASSERT_NE(fading, nullptr);
    ASSERT_FALSE(fading->Materials.empty());
    // Alpha and render state are read through this one pointer before, during and after the fade,
    // so the fader has to change this very material and not swap in another.
    std::shared_ptr<engine::Material> m = fading->Materials.front();
    EXPECT_FLOAT_EQ(m->Alpha(), 1.0f);

    // Stand just beyond the wall, where it hides the hero from the camera.
    Player& hero = run.Hero();
    const Vector3 wallAt = wall->GetTransform().Position();
    // Casts from the main camera to the hero's position plus the fader's own offset. The ray ends
    // at that point, so nothing beyond the hero counts, triggers are ignored, and the first thing
    // hit has to be this wall.
    auto hidden = [&] {
        Vector3 from = engine::Camera::Main()->GetTransform().Position();
        Vector3 to = hero.GetTransform().Position() + fader->TargetPositionOffset;
        engine::RaycastHit hit;
        return engine::Physics::Get().Raycast(from, (to - from).Normalized(), hit, (to - from).Magnitude(),
                                              engine::Physics::kDefaultRaycastLayers,
                                              engine::QueryTriggerInteraction::Ignore) &&
               hit.GetGameObject() == wall;
    };
    bool found = false;
    // Distances beyond the wall are tried in turn until one hides the hero, since the line of
    // sight depends on where the camera comes to rest. The assignment inside the `if` is intended:
    // it keeps the result for the assertion after the loop.
    for (float dz : {1.2f, 0.8f, 1.8f, 2.5f}) {
        hero.GetTransform().SetPosition({wallAt.x + 0.6f, hero.GetTransform().Position().y, wallAt.z + dz});
        run.Seconds(1.0f);  // the camera settles behind the hero
        if ((found = hidden())) break;
    }
    ASSERT_TRUE(found) << "no place behind the wall hides the hero";
    // One whole fade is waited out from here, whatever part of it ran while the camera settled; a
    // FadeSpeed of 2, for example, would give 0.6 seconds.
    run.Seconds(1.0f / fader->FadeSpeed + 0.1f);
    EXPECT_NEAR(m->Alpha(), fader->FadedAlpha, 1e-4f) << "faded over 1 / FadeSpeed";
    engine::MaterialState faded = m->ResolveState();
    EXPECT_TRUE(faded.Transparent());
    // A see-through wall that still wrote depth could hide things behind it that are drawn later.
    EXPECT_FALSE(faded.zWrite);
    EXPECT_EQ(faded.castsShadows, fader->RetainShadows);
    EXPECT_EQ(fader->ObjectsBlockingView.size(), 1u);

    // Six units beyond the wall and at x = 0 the hero is meant to be in plain view, which starts
    // the fade back.
    hero.GetTransform().SetPosition({0.0f, hero.GetTransform().Position().y, wallAt.z + 6.0f});
    run.Seconds(1.0f / fader->FadeSpeed + 0.2f);
    EXPECT_FLOAT_EQ(m->Alpha(), fading->InitialAlpha);
    engine::MaterialState back = m->ResolveState();
    EXPECT_FALSE(back.Transparent());
    EXPECT_TRUE(back.zWrite);
    EXPECT_TRUE(back.castsShadows);
    EXPECT_TRUE(fader->ObjectsBlockingView.empty());
    // An empty list alone would not show that the fade back has ended, so the count of running
    // fades is checked as well.
    EXPECT_EQ(fader->RunningFades(), 0);
}

}  // namespace
