// Off-screen markers: where the indicator goes for a projected point, and the marker on an object seen
// through a real camera, following the state, the camera rig and its own switch.

#include "ScriptsUiWorld.h"

#include "engine/render/Camera.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/UI/PositionUIMarker.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

// The headless screen, 540x960, with the indicator travelling over 80% of the half width and 90% of the
// half height: the edges sit at x 54 and 486, y 48 and 912.
const Vector3 kCentre{270, 480, 0};
const Vector3 kBounds{216, 432, 0};

// Angles compared on the circle, so 180 and -180 agree.
float AngleGap(float a, float b) {
    // The gap is first brought below 360, then the shorter way round is taken: 180 and -180 give
    // 360, which becomes 0; 350 and 10 give 340, which becomes 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// The indicator belongs where the line from the centre to the point leaves the bounds. Those are
// twice as high as wide (432 to 216), so an offset steeper than 2 ends at the top or bottom edge
// and a flatter one at a side. Down and right is 2480 / 1730, about 1.43, and ends at the side;
// the last case turns (-100, -200) into (100, 200), exactly 2, and lands in the corner at 486,
// 912.
TEST(PositionUIMarker, PlacesTheIndicatorAtTheEdgeTowardThePoint) {
    struct Case {
        const char* what;
        Vector3 point;  // projected: pixels, z the depth ahead of the camera
        bool shown;
        float x, y, angle;
    };
    // Offsets from the centre in degrees: (280 - 270, 2000 - 480) gives about 89.6, and (2000 -
    // 270, -2000 - 480) below gives about -55.1.
    const float steep = std::atan2(1520.0f, 10.0f) * 57.29578f;
    const float diagonal = std::atan2(-2480.0f, 1730.0f) * 57.29578f;
    for (Case c : {
             Case{"on screen", {100, 100, 5}, false, 0, 0, 0},
             Case{"just inside the corner", {539, 959, 5}, false, 0, 0, 0},
             Case{"right", {700, 480, 5}, true, 486, 480, 0},
             Case{"left", {-200, 480, 5}, true, 54, 480, 180},
             Case{"on the left border", {0, 480, 5}, true, 54, 480, 180},
             Case{"steeply above", {280, 2000, 5}, true, 270 + 432 * 10.0f / 1520.0f, 912, steep},
             Case{"straight above", {270, 2000, 5}, true, 270, 912, 90},
             Case{"straight below", {270, -500, 5}, true, 270, 48, -90},
             Case{"down and right", {2000, -2000, 5}, true, 486, 480 - 216 * 2480.0f / 1730.0f, diagonal},
             // Behind the camera the projection comes out mirrored through the centre; the offset from the
             // centre is turned back, so the indicator sits on the side the object is on.
             Case{"behind, seen left", {100, 480, -5}, true, 486, 480, 0},
             Case{"behind, seen right", {440, 480, -5}, true, 54, 480, 180},
             Case{"behind, seen above", {270, 800, -5}, true, 270, 48, -90},
             Case{"behind, seen below left",
                  {170, 280, -5},
                  true,
                  270 + 432 * 100.0f / 200.0f,
                  912,
                  std::atan2(200.0f, 100.0f) * 57.29578f},
         }) {
        SCOPED_TRACE(c.what);
        PositionUIMarker::Placement p = PositionUIMarker::Place(c.point, kCentre, kBounds, 540, 960);
        ASSERT_EQ(p.shown, c.shown);
        // A hidden case has only zeros as fillers for position and angle, so they are not
        // compared.
        if (!c.shown) continue;
        EXPECT_NEAR(p.position.x, c.x, 0.05f);
        EXPECT_NEAR(p.position.y, c.y, 0.05f);
        EXPECT_LT(AngleGap(p.angle, c.angle), 0.01f) << p.angle;
    }
}

// A camera at the origin looking along +z, a camera rig beside it, the in-game screen (inactive, as
// outside play) at the scene path markers use, and one object carrying a marker.
class MarkerScene : public ::testing::Test {
  protected:
    // Markers are handed nothing but their indicator template, so the camera, the rig and the
    // in-game screen must stand in the scene before a test makes one.
    MarkerScene() {
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        rigObject = engine::GameObject::Create("Camera Rig");
        // Inactive until isSubCamera is set, so the controller starts with its final value.
        rigObject->SetActive(false);
        rigObject->AddComponent<CameraController>()->isSubCamera = true;
        rigObject->SetActive(true);
        engine::GameObject* safeArea = engine::GameObject::Create("Safe Area", &ui.canvas->GetTransform());
        inGame = engine::GameObject::Create("In-Game Screen", &safeArea->GetTransform());
        inGame->SetActive(false);
        // The state is static and may be left over from another test, such as the fail screen's
        // Revive, so every test here starts from Game.
        StateManager::SetState(State::Game);
    }

    // Position, template and switch are set before the object activates. The indicator is not
    // expected yet on return: the tests step a frame before they ask for it.
    PositionUIMarker* MakeMarker(const Vector3& position, bool enabled = true) {
        engine::GameObject* o = engine::GameObject::Create("Enemy");
        o->SetActive(false);
        o->GetTransform().SetPosition(position);
        auto* marker = o->AddComponent<PositionUIMarker>();
        marker->indicator = ui.library.LoadTemplate("templates/ui/Enemy Marker.json");
        marker->SetEnabled(enabled);
        o->SetActive(true);
        return marker;
    }

    void Frame() { ui.world.Step(1.0f / 60.0f); }

    test::ScriptsUiWorld ui;
    engine::Camera* camera = nullptr;
    engine::GameObject* rigObject = nullptr;
    engine::GameObject* inGame = nullptr;
};

// The parent stays inactive throughout, so finding it and creating the indicator under it must not
// depend on its being shown. The local scale of one means the indicator takes its size from the
// canvas unchanged.
TEST_F(MarkerScene, CreatesItsIndicatorOnTheInGameScreenEvenWhileThatIsHidden) {
    PositionUIMarker* marker = MakeMarker({0, 0, 10});
    Frame();
    engine::GameObject* indicator = marker->Indicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetTransform().Parent(), &inGame->GetTransform());
    EXPECT_EQ(indicator->GetTransform().LocalScale(), Vector3::one);
}

// Checks the whole path from world position through the camera to the indicator. An object at (5,
// 0, -10) is behind the camera and projects left of the centre, yet its indicator must stand at x
// 540 with angle 0, because the offset is turned back.
TEST_F(MarkerScene, FollowsItsObjectOffScreenAndHidesOnScreenOrOutsidePlay) {
    struct Case {
        const char* what;
        Vector3 world;
        State state;
        bool shown;
        float x, y;  // pixels, on the screen's edge (the content's factors 0.85 and 0.8 are not used here)
    };
    const float right = 270 + 270, left = 0;  // the whole half screen: bounds factors 1
    for (Case c : {Case{"ahead", {0, 0, 10}, State::Game, false, 0, 0},
                   Case{"far right", {50, 0, 10}, State::Game, true, right, 480},
                   Case{"far left", {-50, 0, 10}, State::Game, true, left, 480},
                   Case{"behind and right", {5, 0, -10}, State::Game, true, right, 480},
                   Case{"behind and left", {-5, 0, -10}, State::Game, true, left, 480},
                   Case{"far right before play", {50, 0, 10}, State::PreGame, false, 0, 0},
                   Case{"far right on the fail screen", {50, 0, 10}, State::Revive, false, 0, 0}}) {
        SCOPED_TRACE(c.what);
        // Set before the marker exists, so its first frame already runs in the case's state.
        StateManager::SetState(c.state);
        PositionUIMarker* marker = MakeMarker(c.world);
        Frame();
        engine::GameObject* indicator = marker->Indicator();
        ASSERT_NE(indicator, nullptr);
        // The in-game screen above it is inactive, so only the indicator's own switch can tell
        // shown from hidden.
        EXPECT_EQ(indicator->ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(indicator->GetTransform().Position().x, c.x, 0.5f);
            EXPECT_NEAR(indicator->GetTransform().Position().y, c.y, 0.5f);
            float expected = c.x > 270 ? 0.0f : 180.0f;
            EXPECT_LT(AngleGap(indicator->GetTransform().EulerAngles().z, expected), 0.1f);
        }
        // The indicator hangs under the in-game screen, not under the marked object, so each is
        // destroyed on its own; the frame then passes before the next case builds its marker.
        engine::Destroy(&marker->GetGameObject());
        engine::Destroy(indicator);
        Frame();
    }
}

TEST_F(MarkerScene, StandsStillWhileTheCameraRigIsOff) {
    PositionUIMarker* marker = MakeMarker({50, 0, 10});
    Frame();
    engine::GameObject* indicator = marker->Indicator();
    ASSERT_TRUE(indicator && indicator->ActiveSelf());
    EXPECT_NEAR(indicator->GetTransform().Position().x, 540, 0.5f);

    // With the rig off, the object jumps to the far left, where a working marker would move its
    // indicator from 540 to 0, and then straight ahead, where it would hide it. Neither may
    // happen.
    rigObject->SetActive(false);
    marker->GetTransform().SetPosition({-50, 0, 10});
    Frame();
    EXPECT_NEAR(indicator->GetTransform().Position().x, 540, 0.5f);
    marker->GetTransform().SetPosition({0, 0, 10});
    Frame();
    EXPECT_TRUE(indicator->ActiveSelf()) << "not even hidden on screen";

    // One frame with the rig back on is enough to catch up: the object is ahead, so the indicator
    // goes.
    rigObject->SetActive(true);
    Frame();
    EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(MarkerScene, SwitchingTheMarkerOffHidesItsIndicatorUntilSwitchedOn) {
    PositionUIMarker* marker = MakeMarker({50, 0, 10});
    Frame();
    engine::GameObject* indicator = marker->Indicator();
    ASSERT_TRUE(indicator && indicator->ActiveSelf());
    // Hiding must happen within the call, as no frame runs before the checks.
    marker->SetEnabled(false);
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_FALSE(marker->IsAlive());
    // The object is still off screen, so a marker that kept updating would bring its indicator
    // back in this frame.
    Frame();
    EXPECT_FALSE(indicator->ActiveSelf());
    marker->SetEnabled(true);
    EXPECT_TRUE(marker->IsAlive());
    // Moved to the other side, so that x 0 shows the indicator was placed anew and not merely
    // switched on again at 540.
    marker->GetTransform().SetPosition({-50, 0, 10});
    Frame();
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_NEAR(indicator->GetTransform().Position().x, 0, 0.5f);
}

TEST_F(MarkerScene, ARescuedHostageLosesItsMarker) {
    PositionUIMarker* marker = MakeMarker({50, 0, 10});
    auto* hostage = marker->GetGameObject().AddComponent<Hostage>();
    Frame();
    ASSERT_TRUE(marker->Indicator() && marker->Indicator()->ActiveSelf());
    // Collecting switches the marker off but leaves its indicator in existence, only inactive,
    // which is why it can still be read below.
    hostage->Collect();
    Frame();
    EXPECT_FALSE(marker->Enabled());
    EXPECT_FALSE(marker->Indicator()->ActiveSelf());
}

// Both settings are tried because a marker that is off proves little alone: the enemy's must
// follow the setting, while the thrower's stays off in either round.
TEST_F(MarkerScene, LevelSettingsSwitchOnTheEnemiesMarkersButNotTheGrenadeThrowers) {
    for (bool markersOn : {false, true}) {
        SCOPED_TRACE(markersOn ? "markers on" : "markers off");
        engine::GameObject* level = engine::GameObject::Create("Level");
        // The level stays inactive until its enemies and their markers are in place, so the
        // settings find them all when they start.
        level->SetActive(false);
        auto* settings = level->AddComponent<LevelSettings>();
        settings->EnableEnemyPositionMarkers = markersOn;
        auto withMarker = [&](engine::GameObject* o) {
            auto* marker = o->AddComponent<PositionUIMarker>();
            marker->indicator = ui.library.LoadTemplate("templates/ui/Enemy Marker.json");
            // Each marker starts switched off, so one found on later was switched on by the level.
            marker->SetEnabled(false);
            return marker;
        };
        engine::GameObject* enemy = engine::GameObject::Create("Enemy", &level->GetTransform());
        enemy->AddComponent<Enemy>();
        PositionUIMarker* enemyMarker = withMarker(enemy);
        engine::GameObject* thrower = engine::GameObject::Create("Grenade Enemy", &level->GetTransform());
        thrower->AddComponent<GrenadeEnemy>();
        PositionUIMarker* throwerMarker = withMarker(thrower);
        level->SetActive(true);

        // The switch comes with a delay: after 3 frames (0.05 s) the marker is still off even with
        // the setting on, and after 7 (about 0.117 s) it must have followed.
        ui.world.StepFrames(3);  // 0.05 s
        EXPECT_FALSE(enemyMarker->Enabled());
        ui.world.StepFrames(4);  // past 0.1 s
        EXPECT_EQ(enemyMarker->Enabled(), markersOn);
        EXPECT_FALSE(throwerMarker->Enabled());
        // The enemies are children of the level and go with it, so the second round starts without
        // those of the first.
        engine::Destroy(level);
        Frame();
    }
}

}  // namespace
