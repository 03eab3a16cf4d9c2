/*
 * Pins down the order in which a frame calls subsystem hooks, behaviour callbacks and waiting
 * routines, and how frame time is turned into fixed steps. The order tests let a subsystem and a
 * recorder write to one shared journal, which is compared line by line after stepping. The others
 * count callbacks under slow, stopped or stalled time. Journal is shared between tests, so it is
 * cleared before use.
 */
#include "support/Recorder.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using test::Journal;

namespace {

struct RecordingSubsystem : Subsystem {
    void BeginFrame() override { Journal().push_back("sys.Input"); }
    void FixedStep(float) override { Journal().push_back("sys.Physics"); }
    void Animate(float) override { Journal().push_back("sys.Animate"); }
    void Render() override { Journal().push_back("sys.Render"); }
};

class WaitingRecorder : public test::Recorder {
public:
    WaitingRecorder() { recordFixed = true; }
    void Start() override {
        Note("Start");
        StartRoutine(EveryWait());
    }
    // Start runs after the fixed step of frame 1, so the first wait ends in frame 2, after
    // physics. NextFrame then resumes in frame 3 after Update, and EndOfFrame in the same frame
    // after Render. The second round is begun but not finished within the three frames stepped.
    Routine EveryWait() {
        for (int i = 0; i < 2; ++i) {
            co_await NextFixedStep();
            Note("AfterFixed");
            co_await NextFrame();
            Note("AfterFrame");
            co_await EndOfFrame();
            Note("EndOfFrame");
        }
    }
};

}  // namespace

TEST(FrameOrder, TwoFramesWithOneFixedStepEach) {
    Journal().clear();
    World world;
    world.AddSubsystem<RecordingSubsystem>();
    // The fixed step equals the frame time used below, which gives exactly one step per frame.
    Time::fixedDeltaTime = 1.0f / 60.0f;
    GameObject::Create("A")->AddComponent<WaitingRecorder>();
    ASSERT_EQ(Journal(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    Journal().clear();

    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);

    std::vector<std::string> expected = {
        // frame 1: Start comes after the fixed step, so the behaviour's first FixedUpdate is in frame 2
        "sys.Input", "sys.Physics", "R.Start", "R.Update", "sys.Animate", "R.LateUpdate", "sys.Render",
        // frame 2
        "sys.Input", "R.FixedUpdate", "sys.Physics", "R.AfterFixed", "R.Update", "sys.Animate", "R.LateUpdate",
        "sys.Render"};
    EXPECT_EQ(Journal(), expected);

    Journal().clear();
    world.Step(1.0f / 60.0f);
    expected = {"sys.Input", "R.FixedUpdate", "sys.Physics", "R.Update", "R.AfterFrame", "sys.Animate",
                "R.LateUpdate", "sys.Render", "R.EndOfFrame"};
    EXPECT_EQ(Journal(), expected);
}

TEST(FrameOrder, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        float fixedStep;
        int frames;
        int expectedSteps;
    };
    // Expected steps are frames / 60 * scale / fixedStep. 50 frames at scale 1 give 0.833 s / 0.02
    // = 41.7, so 42; 60 frames at 0.5 give 0.5 / 0.02 = 25; 60 at 0.2 give 0.2 / 0.004 = 50. The
    // check allows one step either way, since a sum of float frame times can fall just short of a
    // step.
    for (Case c : {Case{1.0f, 0.02f, 50, 42}, Case{0.0f, 0.02f, 50, 0}, Case{0.5f, 0.02f, 60, 25},
                   Case{0.2f, 0.004f, 60, 50}}) {
        World world;
        struct Counter : Behaviour {
            int steps = 0;
            void FixedUpdate() override { ++steps; }
        };
        auto* counter = GameObject::Create()->AddComponent<Counter>();
        // A behaviour gets no FixedUpdate before its Start. This zero-length frame gets Start out
        // of the way without adding any time to the count.
        world.Step(0.0f);  // Start
        Time::timeScale = c.scale;
        Time::fixedDeltaTime = c.fixedStep;
        world.StepFrames(c.frames, 1.0f / 60.0f);
        EXPECT_NEAR(counter->steps, c.expectedSteps, 1) << "scale " << c.scale;
    }
}

TEST(FrameOrder, LongFrameIsClampedAndCatchUpIsBounded) {
    World world;
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* counter = GameObject::Create()->AddComponent<Counter>();
    world.Step(0.0f);
    world.Step(5.0f);  // a stall: dt clamps to a third of a second, catch-up stops at the cap
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    EXPECT_EQ(counter->steps, World::kMaxFixedStepsPerFrame);
    counter->steps = 0;
    world.Step(0.02f);
    EXPECT_LE(counter->steps, 2);  // the backlog was dropped, not carried
}

TEST(FrameOrder, UpdatesRunWithZeroDeltaWhenTimeStops) {
    World world;
    struct Probe : Behaviour {
        std::vector<float> deltas;
        void Update() override { deltas.push_back(Time::deltaTime); }
    };
    auto* probe = GameObject::Create()->AddComponent<Probe>();
    Time::timeScale = 0.0f;
    world.StepFrames(3);
    EXPECT_EQ(probe->deltas, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(Time::time, 0.0f);
    // Three frames are 0.05 s of unscaled time, while the scaled clock has not moved.
    EXPECT_GT(Time::unscaledTime, 0.04f);
}

TEST(FrameOrder, ASubsystemAddedInsideAHookIsSafe) {
    World world;
    struct Late : Subsystem {
        int frames = 0;
        void BeginFrame() override { ++frames; }
    };
    struct Adder : Subsystem {
        // Adding 40 subsystems may force a list to reallocate while the frame is still walking it,
        // so the walk must not hold on to iterators or references into it. The lookup keeps this
        // to the first frame.
        void Animate(float) override {
            // Modules add themselves on first use, which may happen inside another module's hook.
            if (!World::Current().GetSubsystem<Late>())
                for (int i = 0; i < 40; ++i) World::Current().AddSubsystem<Late>();
        }
    };
    world.AddSubsystem<Adder>();
    world.StepFrames(3);
    // Late is added during Animate of frame 1, when BeginFrame has already passed, so it sees only
    // frames 2 and 3.
    EXPECT_EQ(world.GetSubsystem<Late>()->frames, 2);
}
