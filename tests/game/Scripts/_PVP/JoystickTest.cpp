// The duel stick through injected pointer input: shown while held and hidden on release, the base
// dragged after a finger that goes beyond the circle, taps on buttons, and the states it listens in.

#include "game/Scripts/ScriptsUiWorld.h"
#include "game/Scripts/_PVP/Joystick.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace {

using Duel::Joystick;
using engine::Vector2;
using Vantora::State;
using Vantora::StateManager;

// Drives an on-screen stick with simulated presses, moves and releases and checks its output and
// look. The fixture builds a base image with the knob as its child, plus a separate button, so
// that touches can land on free screen or on a control. The stick publishes its value and active
// flag as static members, which is why they are reset before and after each test. A gesture is a
// press, some moves and a release, and most checks fall between those steps.
class DuelJoystickTest : public ::testing::Test {
  protected:
    DuelJoystickTest() {
        Joystick::ResetForTests();
        engine::GameObject* b = engine::GameObject::Create("Base", &scene.canvas->GetTransform());
        b->AddComponent<engine::UiImage>()->GetUiRect().sizeDelta = {300, 300};
        b->GetTransform().SetLocalPosition({0, -400, 0});
        base = &b->GetTransform();
        engine::GameObject* k = engine::GameObject::Create("Knob", base);
        // Inactive until the reach is set, so the stick starts up with its final value.
        k->SetActive(false);
        k->AddComponent<engine::UiImage>()->GetUiRect().sizeDelta = {150, 150};
        stick = k->AddComponent<Joystick>();
        stick->stickExtents = 100.0f;
        k->SetActive(true);
        knob = &k->GetTransform();
        // A button over the upper half of the screen.
        engine::GameObject* button = engine::GameObject::Create("Button", &scene.canvas->GetTransform());
        button->AddComponent<engine::UiImage>()->GetUiRect().sizeDelta = {200, 100};
        button->GetTransform().SetLocalPosition({0, 300, 0});
        button->AddComponent<engine::Button>();
        StateManager::SetState(State::Game);
        // One frame in the Game state before the first touch lets the stick and the canvas start
        // up.
        scene.world.Step(test::ScriptsUiWorld::kFrame);
    }
    ~DuelJoystickTest() override { Joystick::ResetForTests(); }

    int Shown() const {
        int shown = 0;
        // Counts the enabled images of base and knob, giving 0 when hidden and 2 when shown. The
        // argument true takes in inactive objects as well, so the count depends on the images' own
        // flags.
        for (auto* i : base->GetGameObject().GetComponentsInChildren<engine::UiImage>(true)) shown += i->Enabled() ? 1 : 0;
        return shown;
    }
    static Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

    test::ScriptsUiWorld scene;
    engine::Transform* base = nullptr;
    engine::Transform* knob = nullptr;
    Joystick* stick = nullptr;
    // Well away from the button, whereas the next point lies on it.
    const Vector2 touch{200, 300};
    const Vector2 onButton{270, 630};
};

TEST_F(DuelJoystickTest, ShowsWhileHeldAndAsksForThreeHundredFrames) {
    EXPECT_EQ(engine::Time::targetFrameRate, Joystick::kTargetFrameRate);
    EXPECT_EQ(Shown(), 0) << "hidden until touched";
    scene.Press(touch);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Joystick::IsActive);
    EXPECT_EQ(XY(base->Position()), touch) << "the base comes to the finger";
    scene.Move(touch + Vector2{30, 40});
    // The offset is divided by the reach of 100, so (30, 40) becomes (0.3, 0.4).
    EXPECT_NEAR(Joystick::Value.x, 0.3f, 1e-4f);
    EXPECT_NEAR(Joystick::Value.y, 0.4f, 1e-4f);
    scene.Release(touch + Vector2{30, 40});
    EXPECT_EQ(Shown(), 0);
    // Checked with no further step, so a reader in that same frame does not see the old direction.
    EXPECT_EQ(Joystick::Value, Vector2::zero) << "in the release frame";
    EXPECT_FALSE(Joystick::IsActive);
}

TEST_F(DuelJoystickTest, AFingerBeyondTheCircleDragsTheBaseAfterIt) {
    struct Case {
        const char* name;
        Vector2 drag;
        Vector2 value;
    };
    // The diagonal drag is 300 long, and (180, 240) / 300 gives (0.6, 0.8). A value limited on
    // each axis separately would come out as (1, 1).
    for (Case c : {Case{"300 pixels right", {300, 0}, {1, 0}}, Case{"300 pixels up", {0, 300}, {0, 1}},
                   Case{"diagonal", {180, 240}, {0.6f, 0.8f}}}) {
        SCOPED_TRACE(c.name);
        scene.Press(touch);
        // Ten moves of 30 pixels each: the third is at 90, still inside the circle, and the fourth
        // at 120 begins to pull the base. At the end the base has moved 200 and the knob is 100
        // ahead of it.
        for (int i = 1; i <= 10; ++i) scene.Move(touch + c.drag * (i / 10.0f));
        Vector2 knobAt = XY(knob->Position());
        Vector2 baseAt = XY(base->Position());
        EXPECT_NEAR((knobAt - (touch + c.drag)).Magnitude(), 0.0f, 1e-3f) << "the knob stays under the finger";
        EXPECT_NEAR((knobAt - baseAt).Magnitude(), 100.0f, 1e-2f) << "100 pixels out";
        EXPECT_NEAR(Joystick::Value.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Joystick::Value.x, c.value.x, 1e-3f);
        EXPECT_NEAR(Joystick::Value.y, c.value.y, 1e-3f);
        // Ends the gesture, so the next case starts with a press that brings the base back to the
        // finger.
        scene.Release(touch + c.drag);
    }
}

TEST_F(DuelJoystickTest, ATapOnAButtonBeginsNothingButItsReleaseFlipsTheLook) {
    scene.Press(onButton);
    EXPECT_FALSE(Joystick::IsActive);
    EXPECT_EQ(Shown(), 0);
    scene.Release(onButton);
    // A release switches the look to its opposite. After a normal press that hides the stick, but
    // here the press on the button showed nothing, so the same switch makes both images visible.
    EXPECT_EQ(Shown(), 2) << "the release flips the visibility once";
    EXPECT_TRUE(stick->IsHidden() == false);
}

TEST_F(DuelJoystickTest, ListensInEveryStateButEndGameAndStopsWhenSwitchedOff) {
    for (State s : {State::PreGame, State::Revive, State::Game}) {
        StateManager::SetState(s);
        scene.Press(touch);
        EXPECT_TRUE(Joystick::IsActive) << static_cast<int>(s);
        scene.Release(touch);
    }
    StateManager::SetState(State::EndGame);
    // The press is ignored at the end of the game, in contrast to the three states tried above.
    scene.Press(touch);
    EXPECT_FALSE(Joystick::IsActive);
    scene.Release(touch);

    StateManager::SetState(State::Game);
    scene.Press(touch);
    scene.Move(touch + Vector2{50, 0});
    ASSERT_GT(Joystick::Value.x, 0.0f);
    // Switched off in mid-hold with no release to follow. The value of 0.5 is static and would
    // otherwise stay behind for its readers.
    stick->GetGameObject().SetActive(false);
    EXPECT_EQ(Joystick::Value, Vector2::zero);
    EXPECT_FALSE(Joystick::IsActive);
}

}  // namespace
