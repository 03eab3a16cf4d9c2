// Value tweens reach their end values on the right frame, in scaled or real time.

#include "../UiTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/tween/ColorTween.h"
#include "engine/ui/tween/PositionTween.h"
#include "engine/ui/tween/ScaleTween.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Makes a quarter of a second 15 frames, the unit in which the steps below are counted.
constexpr float kFrame = 1.0f / 60.0f;

TEST(TweenTiming, EndsOnTheFrameItsTimeIsUp) {
    struct Case {
        const char* what;
        float duration, delay, timeScale;
        bool ignoreTimeScale;
        int endFrame;  // -1: never within 600 frames
    };
    // A delay adds its own frames: 0.25 + 0.5 seconds is 45. Half speed turns 30 frames into 60,
    // and ignoring the time scale makes a quarter speed irrelevant, so one second is 60. A
    // duration of zero still needs one step to end.
    for (auto c : {Case{"half a second", 0.5f, 0.0f, 1.0f, false, 30}, Case{"with a delay", 0.5f, 0.25f, 1.0f, false, 45},
                   Case{"slow motion", 0.5f, 0.0f, 0.5f, false, 60}, Case{"paused", 0.5f, 0.0f, 0.0f, false, -1},
                   Case{"paused, real time", 0.5f, 0.25f, 0.0f, true, 45},
                   Case{"slow motion, real time", 1.0f, 0.0f, 0.25f, true, 60},
                   Case{"no duration", 0.0f, 0.0f, 1.0f, false, 1}}) {
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        GameObject* o = GameObject::Create("Pulse", &canvas->GetTransform());
        auto* tween = o->AddComponent<ScaleTween>();
        tween->from = Vector3::one;
        tween->to = Vector3{2, 2, 2};
        tween->duration = c.duration;
        tween->delay = c.delay;
        tween->ignoreTimeScale = c.ignoreTimeScale;
        int finished = 0;
        tween->onFinished.Connect([&] { ++finished; });
        // Called once the fields are set, so the run starts from these values and not from the
        // defaults the component was added with.
        tween->Restart();
        Time::timeScale = c.timeScale;
        int ended = -1;
        for (int frame = 1; frame <= 600 && ended < 0; ++frame) {
            ui.world.Step(kFrame);
            // A tween that is done disables itself, and that is the sign looked for here. The loop
            // stops at the first such frame, so ended holds exactly that one.
            if (!tween->Enabled()) ended = frame;
        }
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ended, c.endFrame);
        if (c.endFrame > 0) {
            EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
            EXPECT_EQ(finished, 1);
        } else {
            // With time stopped the tween has started but not moved, so the object still shows the
            // start value.
            EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::one);
        }
    }
}

TEST(TweenTiming, HalfwayIsHalfwayForALinearTween) {
    test::UiWorld ui;
    GameObject* o = GameObject::Create("Marker");
    auto* tween = o->AddComponent<PositionTween>();
    tween->from = {0, 0, 0};
    tween->to = {100, 50, 0};
    tween->duration = 1.0f;
    tween->Restart();
    // 30 of 60 frames. Each axis moves in proportion to its own distance, so x is at 50 of 100 and
    // y at 25 of 50.
    ui.world.StepFrames(30, kFrame);
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(o->GetTransform().LocalPosition().y, 25.0f, 1e-3f);
}

TEST(TweenStyles, LoopAndPingPongKeepRunning) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* cell = ui.MakeImage("Cell", &canvas->GetTransform(), {100, 100});
    auto* tween = cell->GetGameObject().AddComponent<ColorTween>();
    tween->from = Color::white;
    tween->to = Color::yellow;
    tween->duration = 0.5f;
    tween->style = TweenStyle::PingPong;
    tween->Restart();
    // One pass takes 30 frames. At its end the colour is exactly the end value and the direction
    // has already turned, so the next 30 frames lead back to white.
    ui.world.StepFrames(30, kFrame);
    EXPECT_EQ(cell->color, Color::yellow);
    EXPECT_FALSE(tween->IsForward());
    ui.world.StepFrames(30, kFrame);
    EXPECT_EQ(cell->color, Color::white);
    // Back at the start, a ping-pong tween is still enabled, where a one-shot tween would have
    // switched itself off.
    EXPECT_TRUE(tween->Enabled());

    // The restart clears the progress left by the ping-pong run, so the frames below count from
    // zero.
    tween->style = TweenStyle::Loop;
    tween->Restart();
    ui.world.StepFrames(15, kFrame);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-4f);
    ui.world.StepFrames(15, kFrame);
    // On frame 30 the factor has already wrapped to 0 and does not rest at 1 for a frame. 15
    // frames later it is at 0.5 again, as in the first round.
    EXPECT_NEAR(tween->Factor(), 0.0f, 1e-4f) << "a loop starts again at its end";
    ui.world.StepFrames(15, kFrame);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-4f);
}

TEST(TweenControl, RestartEnableAndResetAsTheGameUsesThem) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* counter = ui.MakeImage("Counter", &canvas->GetTransform(), {100, 100});
    auto* tween = counter->GetGameObject().AddComponent<ColorTween>();
    tween->from = Color::red;
    tween->to = Color::white;
    tween->duration = 0.25f;
    // Off from here on, so the restart below also has to switch the tween back on.
    tween->SetEnabled(false);

    // Restart from the beginning: the start colour shows at once.
    counter->color = Color::blue;
    tween->Restart();
    // Read before any step: Restart writes the start colour itself, replacing the blue without
    // waiting for a frame.
    EXPECT_EQ(counter->color, Color::red);
    ui.world.StepFrames(15, kFrame);
    EXPECT_EQ(counter->color, Color::white);
    EXPECT_FALSE(tween->Enabled());

    // Playing forward a finished tween without a reset leaves it at its end.
    tween->PlayForward();
    ui.world.Step(kFrame);
    EXPECT_EQ(counter->color, Color::white);
    EXPECT_FALSE(tween->Enabled());

    // Reverse runs back to the start colour.
    tween->PlayReverse();
    ui.world.StepFrames(15, kFrame);
    EXPECT_EQ(counter->color, Color::red);

    // A new start delay counts from the next restart.
    tween->delay = 0.5f;
    // Also turns the direction forward again after the reverse run. The delay takes 30 frames, in
    // which the start colour shows, and the run itself 15 more.
    tween->Restart();
    ui.world.StepFrames(30, kFrame);
    EXPECT_EQ(counter->color, Color::red) << "still waiting";
    ui.world.StepFrames(15, kFrame);
    EXPECT_EQ(counter->color, Color::white);
}

TEST(TweenEase, APulseEndsWhereItBegan) {
    test::UiWorld ui;
    GameObject* o = GameObject::Create("Ammo");
    auto* tween = o->AddComponent<ScaleTween>();
    tween->from = Vector3::one;
    tween->to = {1.5f, 1.5f, 1.5f};
    tween->duration = 0.2f;
    // This ease goes up and comes back within one run, so the tween finishes at its from value and
    // not at its to value.
    tween->ease = Ease::Pulse;
    tween->Restart();
    // 0.2 seconds are 12 frames. The peak of 1.5 is reached after 6, and after 12 the scale is 1
    // again and the tween is off.
    ui.world.StepFrames(6, kFrame);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.5f, 1e-3f);
    ui.world.StepFrames(6, kFrame);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(tween->Enabled());
}

}  // namespace
