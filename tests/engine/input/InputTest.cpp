/*
 * Checks how injected pointer and touch events turn into per-frame input state. The static Input
 * calls queue events, World::Step makes them take effect, and an Observer behaviour records what
 * its Update sees in that frame. The tests inject, step and then compare the latest record, or
 * Input itself, with what is expected. The last test builds its own worlds because it needs two of
 * them in turn.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// What a behaviour sees in each frame's Update.
struct Observer : Behaviour {
    struct Seen {
        bool down, held, up;
        Vector2 position;
        float x, y;
        int touches;
    };
    std::vector<Seen> frames;
    void Update() override {
        // The braces fill Seen by position, so this list must keep the order of the fields above.
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::MousePosition(), Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"),
                          Input::TouchCount()});
    }
};

class InputFrames : public ::testing::Test {
protected:
    void SetUp() override {
        input = world.AddSubsystem<InputSystem>();
        observer = GameObject::Create("Observer")->AddComponent<Observer>();
    }
    // Needs at least one world.Step beforehand: until Update has run, frames is empty and back()
    // is undefined.
    const Observer::Seen& Last() { return observer->frames.back(); }
    World world;
    InputSystem* input = nullptr;
    Observer* observer = nullptr;
};

// Down and up are each true for a single frame, while held spans the press from its first frame
// and is already false in the release frame.
TEST_F(InputFrames, PressHoldReleaseAreLatchedPerFrame) {
    Input::InjectPointerDown({100, 200});
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing before the frame starts";
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Last().down && Last().held && !Last().up);
    EXPECT_EQ(Last().position, (Vector2{100, 200}));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(!Last().down && Last().held && !Last().up);
    Input::InjectPointerUp({100, 200});
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(!Last().down && !Last().held && Last().up);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(!Last().down && !Last().held && !Last().up);
}

// Both events arrive before one Step, yet the release is held over to the next frame. Applying
// both at once would leave no frame in which the button reads as held.
TEST_F(InputFrames, ATapWithinOneFrameIsSeenOverTwo) {
    Input::InjectPointerDown({10, 10});
    Input::InjectPointerUp({10, 10});
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Last().down && Last().held && !Last().up);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(!Last().down && !Last().held && Last().up);
}

TEST_F(InputFrames, MouseAxesArePointerDeltasTimesTheScale) {
    Input::InjectPointerMove({100, 100});
    world.Step(1.0f / 60.0f);
    // Moves within one frame add up: from (100, 100) to (150, 80) gives 50 and -20, whatever
    // points lie between.
    Input::InjectPointerMove({130, 90});
    Input::InjectPointerMove({150, 80});
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Last().x, 50.0f * Input::kDefaultAxisScale);
    EXPECT_FLOAT_EQ(Last().y, -20.0f * Input::kDefaultAxisScale);
    Input::SetPointerAxisScale(1.0f);
    Input::InjectPointerMove({160, 80});
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Last().x, 10.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Last().x, 0.0f) << "still pointer, no motion";
    // The capture has to exist before the first bad GetAxis call, since the count covers both
    // calls and must still come to one.
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "an unknown axis is reported once";
}

TEST_F(InputFrames, TheFirstFingerIsThePrimaryPointer) {
    Input::SetPointerAxisScale(1.0f);
    // Parks the pointer far from where the finger lands, so a jump wrongly counted as motion would
    // show up as -480 on x.
    Input::InjectPointerMove({500, 500});
    world.Step(1.0f / 60.0f);
    Input::InjectTouch(0, PointerPhase::Down, {20, 30});
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Last().down && Last().held);
    EXPECT_EQ(Last().position, (Vector2{20, 30}));
    EXPECT_FLOAT_EQ(Last().x, 0.0f) << "putting a finger down is not motion";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::InjectTouch(0, PointerPhase::Move, {25, 50});
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Last().x, 5.0f);
    EXPECT_FLOAT_EQ(Last().y, 20.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 20}));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(0, PointerPhase::Up, {25, 50});
    // A lifted finger stays in the list for one more frame with phase Ended, so the count drops to
    // 0 only after the following Step.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Last().up && !Last().held);
    EXPECT_EQ(Last().touches, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Last().touches, 0);
}

TEST_F(InputFrames, MultiTouchSwitch) {
    struct Case {
        bool multiTouch;
        int touchesWithTwoFingers;
        int touchesAfterSecondLifts;
    };
    for (Case c : {Case{true, 2, 1}, Case{false, 1, 1}}) {
        // The previous case leaves finger 3 down, so the state is cleared before the switch is
        // set.
        Input::Reset();
        Input::SetMultiTouchEnabled(c.multiTouch);
        // Ids 3 and 4 show that the primary pointer follows the order of landing and not finger id
        // 0.
        Input::InjectTouch(3, PointerPhase::Down, {10, 10});
        world.Step(1.0f / 60.0f);
        Input::InjectTouch(4, PointerPhase::Down, {300, 300});
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(Input::TouchCount(), c.touchesWithTwoFingers) << c.multiTouch;
        EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10})) << "the first finger stays primary";
        Input::InjectTouch(4, PointerPhase::Up, {300, 300});
        world.Step(1.0f / 60.0f);
        // The first Step reports the second finger as Ended and the next one removes it. Finger 3
        // is still down, which keeps the button held.
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(Input::TouchCount(), c.touchesAfterSecondLifts);
        EXPECT_TRUE(Input::GetMouseButton(0));
    }
    LogCapture log;
    // Only finger 3 is down here, so index 5 is out of range. The id 0 belongs to a default touch,
    // and the error is logged instead of thrown.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
}

TEST_F(InputFrames, ScriptsPlayFrameByFrame) {
    // The script fills seven frames: one of waiting, the press, four of movement and the release.
    // The eighth Step shows the idle state afterwards.
    input->Play(InputScript().Wait(1).Down({100, 100}).MoveTo({100, 200}, 4).Up());
    EXPECT_TRUE(input->IsPlaying());
    world.StepFrames(8);
    ASSERT_EQ(observer->frames.size(), 8u);
    const auto& f = observer->frames;
    EXPECT_FALSE(f[0].held);
    EXPECT_TRUE(f[1].down);
    // The 100 units are split evenly over four frames, so y reads 125, 150, 175 and 200 in frames
    // 2 to 5.
    for (int i = 2; i <= 5; ++i) {
        EXPECT_TRUE(f[i].held) << i;
        EXPECT_FLOAT_EQ(f[i].position.y, 100.0f + 25.0f * (i - 1)) << i;
    }
    EXPECT_TRUE(f[6].up);
    EXPECT_FALSE(f[7].held);
    EXPECT_FALSE(input->IsPlaying());
}

TEST(InputSystem, ANewSystemStartsFromNothingHeld) {
    {
        World world;
        world.AddSubsystem<InputSystem>();
        Input::InjectPointerDown({1, 1});
        world.Step(1.0f / 60.0f);
        EXPECT_TRUE(Input::GetMouseButton(0));
        Input::InjectPointerUp({1, 1});  // queued, never latched
    }
    // The first world ended with the button held and a release still queued. Neither may reach
    // this one: a leftover press would read as held, and a leftover release as up.
    World world;
    world.AddSubsystem<InputSystem>();
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

}  // namespace
