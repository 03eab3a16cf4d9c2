// Screen transitions reach their looks at the right times, in scaled or real time.

#include "../UiTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/transition/FadeTransition.h"
#include "engine/ui/transition/RotateTransition.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "engine/ui/transition/ScreenFade.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// At this step half a second is 30 frames, which is where the frame counts below come from.
constexpr float kFrame = 1.0f / 60.0f;

// Steps until the transition stops playing; the frame it stopped on, or -1.
int FramesUntilDone(test::UiWorld& ui, const Transition& t, int limit = 600) {
    // The check follows the step, so the smallest answer is 1. The limit of 600 frames is ten
    // seconds, far longer than the transitions here, so -1 means time is not moving for them.
    for (int frame = 1; frame <= limit; ++frame) {
        ui.world.Step(kFrame);
        if (!t.IsPlaying()) return frame;
    }
    return -1;
}

TEST(ScaleTransitionTiming, InAndOutAtScaleOneAndZero) {
    struct Case {
        const char* what;
        float timeScale;
        bool realTime;
        int inFrame, outFrame;
    };
    // In takes 0.2 + 0.3 = 0.5 seconds, 30 frames, and out 0.25 seconds, 15 frames. Half speed
    // doubles both. With game time stopped only the real-time case finishes.
    for (auto c : {Case{"game time", 1.0f, false, 30, 15}, Case{"game time stopped", 0.0f, false, -1, -1},
                   Case{"real time, game stopped", 0.0f, true, 30, 15}, Case{"slow motion", 0.5f, false, 60, 30}}) {
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        UiImage* window = ui.MakeImage("Window", &canvas->GetTransform(), {600, 400});
        // A scale other than one shows that the transition returns to the object's own scale and
        // not to a fixed 1.
        window->GetTransform().SetLocalScale({1.2f, 1.2f, 1.0f});
        // Switched off before the component is added, so the timings are in place when the object
        // is shown and the in transition starts.
        window->GetGameObject().SetActive(false);
        auto* t = window->GetGameObject().AddComponent<ScaleTransition>();
        t->in = {0.2f, 0.3f, Ease::EaseOut};
        t->out = {0.0f, 0.25f, Ease::EaseIn};
        t->realTime = c.realTime;
        Time::timeScale = c.timeScale;
        int inDone = 0, outDone = 0;
        t->onInFinished.Connect([&] { ++inDone; });
        t->onOutFinished.Connect([&] { ++outDone; });

        SCOPED_TRACE(c.what);
        window->GetGameObject().SetActive(true);  // shown: plays in
        // No frame has been stepped yet, so the zero scale must be applied on activation.
        // Otherwise the window would flash at full size during the delay.
        EXPECT_EQ(window->GetTransform().LocalScale(), Vector3::zero) << "hidden while it waits its delay";
        EXPECT_EQ(FramesUntilDone(ui, *t), c.inFrame);
        // The in transition never ends here, so there is nothing to play out. The window has to
        // remain at zero scale.
        if (c.inFrame < 0) {
            EXPECT_EQ(window->GetTransform().LocalScale(), Vector3::zero);
            continue;
        }
        EXPECT_EQ(window->GetTransform().LocalScale(), (Vector3{1.2f, 1.2f, 1.0f}));
        t->TransitionOut();
        EXPECT_EQ(FramesUntilDone(ui, *t), c.outFrame);
        EXPECT_EQ(window->GetTransform().LocalScale(), Vector3::zero);
        // Each signal fires exactly once over the whole run, and playing out does not raise the in
        // signal again.
        EXPECT_EQ(inDone, 1);
        EXPECT_EQ(outDone, 1);
    }
}

TEST(ScaleTransitionTiming, EachCallMayAskForRealTime) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* window = ui.MakeImage("No Connection", &canvas->GetTransform(), {600, 400});
    auto* t = window->GetGameObject().AddComponent<ScaleTransition>();
    t->out = {0.1f, 0.4f, Ease::Linear};
    // The window is active when the component is added, so it plays in at once. It has to be
    // finished before the out transition is measured.
    ui.world.StepFrames(40, kFrame);  // the in transition on creation
    Time::timeScale = 0.0f;
    // The component's own realTime field is not set. The argument alone lets this call run while
    // game time stands still.
    t->TransitionOut(true);
    // The delay of 0.1 seconds is 6 frames and the duration of 0.4 seconds is 24, so after 18
    // frames the linear scale is at 0.5 with 12 frames left.
    ui.world.StepFrames(6 + 12, kFrame);  // the delay, then half the duration
    EXPECT_NEAR(window->GetTransform().LocalScale().x, 0.5f, 1e-3f);
    EXPECT_EQ(FramesUntilDone(ui, *t), 12);
}

TEST(RotateTransitionPlay, WaitsHiddenUntilPlayed) {
    test::UiWorld ui;
    GameObject* lid = GameObject::Create("Lid");
    lid->SetActive(false);
    lid->GetTransform().SetLocalEulerAngles({0, 0, 0});  // closed, as authored
    auto* t = lid->AddComponent<RotateTransition>();
    t->hiddenEulerAngles = {-110, 0, 0};                   // open
    // With no automatic play, startHidden is what puts the lid in its hidden pose, and it must
    // hold that pose until TransitionIn.
    t->playInOnEnable = false;
    t->startHidden = true;
    t->in = {0.0f, 0.5f, Ease::EaseInOut};
    lid->SetActive(true);
    ui.world.StepFrames(10, kFrame);
    // Measured as the angle between rotations, because one rotation can be written as different
    // Euler angles or as quaternions of opposite sign.
    EXPECT_LT(Quaternion::Angle(lid->GetTransform().LocalRotation(), Quaternion::Euler(-110, 0, 0)), 0.01f);
    t->TransitionIn();
    // 15 of 30 frames. The ease is symmetric, so half the time gives half of the 110 degrees,
    // which is -55.
    ui.world.StepFrames(15, kFrame);
    EXPECT_LT(Quaternion::Angle(lid->GetTransform().LocalRotation(), Quaternion::Euler(-55, 0, 0)), 0.01f)
        << "half way in time is half way in angle for an even ease";
    EXPECT_EQ(FramesUntilDone(ui, *t), 15);
    EXPECT_LT(Quaternion::Angle(lid->GetTransform().LocalRotation(), Quaternion::identity), 0.01f);
}

TEST(FadeTransitionPlay, FadesTheGroupAndStopsTakingThePointerWhenGone) {
    test::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    UiImage* panel = ui.MakeImage("Panel", &canvas->GetTransform(), {400, 400});
    panel->GetGameObject().SetActive(false);
    auto* t = panel->GetGameObject().AddComponent<FadeTransition>();
    t->in = {0.0f, 0.5f, Ease::Linear};
    t->out = {0.0f, 0.5f, Ease::Linear};
    panel->GetGameObject().SetActive(true);
    // This test adds no CanvasGroup itself, so the fade relies on one being present by the time it
    // is shown.
    CanvasGroup* group = panel->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    ui.world.StepFrames(15, kFrame);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_EQ(FramesUntilDone(ui, *t), 15);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(ui.ui->IsPointerOverUi(Vector2{270, 480}));
    // The panel's object is not switched off by the test, so the pointer check after the fade
    // depends on the group alone.
    t->TransitionOut();
    EXPECT_EQ(FramesUntilDone(ui, *t), 30);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(ui.ui->IsPointerOverUi(Vector2{270, 480}));
}

TEST(ScreenFadePlay, CoversTheScreenByItsDelayAndDuration) {
    for (float scale : {1.0f, 0.0f}) {
        test::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        // Only 10x10 units at the centre, far from pixel (10, 10). The pointer check at that
        // corner passes only if the fade stretches the overlay over the screen.
        UiImage* overlay = ui.MakeImage("Black Fade", &canvas->GetTransform(), {10, 10});
        overlay->color = Color::black;
        overlay->GetGameObject().SetActive(false);
        auto* fade = overlay->GetGameObject().AddComponent<ScreenFade>();
        fade->in = {0.5f, 1.0f, Ease::Linear};
        // The run with game time stopped uses real time, so the same frame counts hold for both
        // runs.
        fade->realTime = scale == 0.0f;
        Time::timeScale = scale;
        SCOPED_TRACE(scale);
        EXPECT_FLOAT_EQ(fade->InTime(), 1.5f);

        overlay->GetGameObject().SetActive(true);
        EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
        EXPECT_FALSE(ui.ui->IsPointerOverUi(Vector2{10, 10})) << "a clear fade lets the pointer through";
        // 60 frames are one second: 0.5 of delay and 0.5 of the one-second fade, so alpha is 0.5
        // and 30 frames are left.
        ui.world.StepFrames(60, kFrame);
        EXPECT_NEAR(overlay->color.a, 0.5f, 1e-3f);
        EXPECT_TRUE(ui.ui->IsPointerOverUi(Vector2{10, 10})) << "it covers the whole screen";
        EXPECT_EQ(FramesUntilDone(ui, *fade), 30);
        EXPECT_EQ(overlay->color, Color::black);
    }
}

}  // namespace
