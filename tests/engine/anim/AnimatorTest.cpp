/*
 * Drives an Animator from an inline JSON controller and checks which clip events reach the
 * components beside it, which state it is in and how it poses a child object. The fixture
 * registers the event functions, parses the controller and builds a fresh Hero with an Arm. Most
 * tests then move time by calling Advance directly, so they choose the exact step, while a few
 * step the World to cover enabling, disabling and destruction. Receiver's list of marks is the
 * shared evidence: it is cleared between phases so that a comparison covers just the last one.
 */
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ControllerFile.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Swing: a 1 s one-shot with events at 0, 0.25, 0.5 and at its very end, then back to Idle.
// Idle: a 1 s loop with an event at 0.5. Hit: reached from any state by a trigger.
const char* kController = R"({
  "parameters": [ {"name": "Hit", "type": "trigger"}, {"name": "Speed", "type": "float"},
                  {"name": "Run", "type": "bool"} ],
  "clips": {
    "Idle":  { "length": 1.0, "loop": true, "events": [ {"time": 0.5, "function": "Step"} ],
               "tracks": [ {"path": "Arm", "rotation": [[0, [0,0,0]], [1, [0,0,0]]]} ] },
    "Walk":  { "length": 2.0, "loop": true },
    "Run":   { "length": 1.0, "loop": true },
    "Swing": { "length": 1.0, "events": [ {"time": 0.0, "function": "Mark", "string": "start"},
                                           {"time": 0.25, "function": "Mark", "string": "quarter"},
                                           {"time": 0.5, "function": "Mark", "string": "half"},
                                           {"time": 1.0, "function": "Mark", "string": "end"} ],
               "tracks": [ {"path": "Arm", "rotation": [[0, [0,0,0]], [1, [90,0,0]]]} ] },
    "Flinch": { "length": 0.5, "events": [ {"time": 0.1, "function": "Mark", "string": "flinch"} ] },
    "Wave":  { "length": 1.0, "loop": true, "tracks": [ {"path": "Arm", "rotation": [[0, [0,0,90]], [1, [0,0,90]]]} ] }
  },
  "layers": [
    { "name": "Base", "default": "Idle",
      "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Swing", "clip": "Swing"}, {"name": "Flinch", "clip": "Flinch"},
                  {"name": "Move", "blend": {"parameter": "Speed", "children": [[0, "Walk"], [1, "Run"]]}} ],
      "transitions": [ {"from": "Any", "to": "Flinch", "conditions": [["Hit", "trigger"]]},
                       {"from": "Swing", "to": "Idle", "exitTime": 1.0},
                       {"from": "Flinch", "to": "Idle", "exitTime": 1.0},
                       {"from": "Idle", "to": "Move", "conditions": [["Run", "if"]]} ] },
    { "name": "Upper", "weight": 0, "mask": ["Arm"], "default": "Wave", "states": [ {"name": "Wave", "clip": "Wave"} ] }
  ]
})";

// Keeps the string of each Mark event in the order of arrival, so one vector comparison shows a
// missing, doubled or misordered event.
struct Receiver : Behaviour {
    std::vector<std::string> marks;
    int steps = 0;
    void Mark(std::string what) { marks.push_back(what); }
    void Step() { ++steps; }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Registration comes first because the clips name their functions as plain text: "Mark" and
    // "Step" here must match the "function" values in the JSON. Arm is made a child of Hero since
    // the tracks and the Upper layer's mask find it by that name.
    void SetUp() override {
        AnimationEvents::Register<Receiver, std::string>("Mark", &Receiver::Mark);
        AnimationEvents::Register<Receiver>("Step", &Receiver::Step);
        auto result = ControllerFile::Parse(kController, "test.json");
        // Stops the set-up with the parser's message, since the tests below would otherwise run
        // without a controller.
        ASSERT_TRUE(result.controller) << result.error;
        controller = result.controller;
        GameObject* g = GameObject::Create("Hero");
        arm = &GameObject::Create("Arm", &g->GetTransform())->GetTransform();
        receiver = g->AddComponent<Receiver>();
        animator = g->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Advances in whole steps until the time is covered: 2 s in steps of 0.5 makes four calls, and
    // a step of 2 makes one. The small slack keeps rounding in the running sum from adding a step
    // at the end. When the time is not a multiple of the step, the last step runs past it.
    void Run(float seconds, float step) {
        for (float t = 0; t < seconds - 1e-5f; t += step) animator->Advance(step);
    }
    // GameObject::Create takes no world, so this member has to exist before SetUp creates
    // anything.
    World world;
    std::shared_ptr<const AnimatorController> controller;
    Transform* arm = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, EventsFireOnceEachAtAnyStepSize) {
    // The same 2 s are cut into about 600 steps, then 4, then a single one that crosses all four
    // events and the exit to Idle together. Playing with an explicit time of 0 arms the "start"
    // event again for the next pass.
    for (float step : {1.0f / 300.0f, 0.5f, 2.0f}) {
        receiver->marks.clear();
        animator->Play("Swing", 0, 0.0f);
        Run(2.0f, step);
        EXPECT_EQ(receiver->marks, (std::vector<std::string>{"start", "quarter", "half", "end"})) << "step " << step;
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "the end event fires before the exit";
    }
}

// Clip events and scene wiring share one table of operations: a type's Describe lists them once.
TEST_F(AnimatorTest, OperationsListedInADescribeTakeClipEvents) {
    struct Listed : Behaviour {
        std::vector<std::string> marks;
        void Mark(std::string what) { marks.push_back(what); }
        static void Describe(Fields<Listed>& f) { f.Method("Mark", &Listed::Mark); }
    };
    // Adding the type to a registry is what makes its Describe methods known to clip events; there
    // is no AnimationEvents::Register call for Listed, which is the point of the test.
    ComponentRegistry registry;
    registry.Add<Listed>("Listed");
    auto* listed = animator->GetGameObject().AddComponent<Listed>();
    animator->Play("Swing", 0, 0.0f);
    Run(2.0f, 0.1f);
    EXPECT_EQ(listed->marks, (std::vector<std::string>{"start", "quarter", "half", "end"}));
    EXPECT_EQ(receiver->marks, listed->marks) << "every component with the operation takes the event";
}

TEST_F(AnimatorTest, LoopsFireEveryCycleEvenAcrossALargeStep) {
    // Leaves the idle loop at 0.25 before its event at 0.5. The 3 s step then ends at 3.25, and
    // the further second ends at 4.25, having crossed just the event at 3.5.
    animator->Advance(0.25f);
    animator->Advance(3.0f);  // crosses 0.5, 1.5, 2.5 and 3.0's loop ends in one step
    EXPECT_EQ(receiver->steps, 3);
    Run(1.0f, 1.0f / 300.0f);
    EXPECT_EQ(receiver->steps, 4);
}

TEST_F(AnimatorTest, NoEventsAfterAnInterruptOrAtSpeedZero) {
    animator->Play("Swing", 0, 0.0f);
    animator->Advance(0.3f);
    // The trigger is taken at the start of the next Advance, before the swing moves on. That step
    // would have carried the swing from 0.3 to 0.8 and past "half"; instead the time goes to
    // Flinch, whose own event at 0.1 fires.
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Swing"));  // until the next update
    animator->Advance(0.5f);
    EXPECT_EQ(receiver->marks, (std::vector<std::string>{"start", "quarter", "flinch"}));
    receiver->marks.clear();
    animator->Play("Swing", 0, 0.0f);
    // At speed 0 even the event at time 0 is held back. It stays due, so the first step after the
    // speed returns delivers "start" as well as "quarter".
    animator->speed = 0.0f;
    Run(2.0f, 0.1f);
    EXPECT_TRUE(receiver->marks.empty());
    animator->speed = 1.0f;
    animator->Advance(0.3f);
    EXPECT_EQ(receiver->marks, (std::vector<std::string>{"start", "quarter"}));
}

TEST_F(AnimatorTest, RequestDoesNotRestartButPlayFromAStartDoes) {
    animator->Play("Swing", 0, 0.0f);
    animator->Advance(0.4f);
    animator->Play("Swing");  // a request for what is already playing
    // Swing is 1 s long, so 0.4 s played is a normalized time of 0.4, and the call without a time
    // has left it alone.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.4f, 1e-5f);
    animator->Play("Swing", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    // Drops the marks of the first run; what follows shows that the restart makes the events
    // already fired due once more.
    receiver->marks.clear();
    animator->Advance(0.3f);
    EXPECT_EQ(receiver->marks, (std::vector<std::string>{"start", "quarter"}));  // re-armed
}

TEST_F(AnimatorTest, StateInfoIsValidRightAfterCreation) {
    // Read without a single Advance: setting the controller is enough to enter the default state.
    AnimatorStateInfo info = animator->GetCurrentStateInfo();
    EXPECT_EQ(info.name, "Idle");
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    ASSERT_NE(animator->GetCurrentClip(), nullptr);
    EXPECT_EQ(animator->GetCurrentClip()->name, "Idle");
}

TEST_F(AnimatorTest, BlendOnAFloatAndBoolTransition) {
    animator->SetBool("Run", true);
    // The transition from Idle to Move has no exit time, so any step takes it once the bool is
    // set.
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Move"));
    struct Case {
        float speed;
        float length;
        const char* clip;
    };
    // The length is mixed between Walk's 2 s and Run's 1 s by the parameter: 0.75 gives 0.25 * 2 +
    // 0.75 * 1 = 1.25. The current clip is the one with more weight, an even split at 0.5 goes to
    // the first child, and a value below the first threshold counts as that threshold.
    for (Case c : {Case{0.0f, 2.0f, "Walk"}, Case{1.0f, 1.0f, "Run"}, Case{0.5f, 1.5f, "Walk"}, Case{0.75f, 1.25f, "Run"},
                   Case{-1.0f, 2.0f, "Walk"}}) {
        // No Advance follows, so the state info has to reflect the new parameter at once.
        animator->SetFloat("Speed", c.speed);
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, c.length) << c.speed;
        EXPECT_EQ(animator->GetCurrentClip()->name, c.clip) << c.speed;
    }
}

TEST_F(AnimatorTest, UpperLayerWeightBlendsMaskedBones) {
    animator->Play("Swing", 0, 0.5f);
    // A step this small gets the pose written to the arm while leaving the clip time practically
    // where Play put it: half of a swing from 0 to 90 degrees is 45.
    animator->Advance(0.0001f);
    float base = arm->LocalEulerAngles().x;
    EXPECT_NEAR(base, 45.0f, 0.5f);
    EXPECT_NEAR(arm->LocalEulerAngles().z, 0.0f, 0.5f);
    animator->SetLayerWeight(1, 1.0f);
    animator->Advance(0.0001f);
    EXPECT_NEAR(arm->LocalEulerAngles().z, 90.0f, 0.5f);  // the upper layer overrides the masked arm
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    // Weights are held to at most 1, so 7 reads back as 1.
    animator->SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, SteppedByTheWorldOnlyWhileEnabled) {
    world.StepFrames(31);  // just past 0.5 s at 60 Hz: the idle loop's step event
    EXPECT_EQ(receiver->steps, 1);
    // A disabled animator stands still rather than catching up later. It resumes from about 0.52
    // s, so the last 60 frames cross just the event at 1.5 and the count ends at 2.
    animator->SetEnabled(false);
    world.StepFrames(60);
    EXPECT_EQ(receiver->steps, 1);
    animator->SetEnabled(true);
    world.StepFrames(60);
    EXPECT_EQ(receiver->steps, 2);
}

TEST_F(AnimatorTest, AReceiverThatDestroysItsObjectMidStepIsSafe) {
    struct Killer : Behaviour {
        // Points to a counter outside the component, which can still be read once the object is
        // gone.
        int* marks = nullptr;
        void Mark(std::string) {
            ++*marks;
            Destroy(&GetGameObject());
        }
    };
    AnimationEvents::Register<Killer, std::string>("Mark", &Killer::Mark);
    int killerMarks = 0;
    animator->GetGameObject().AddComponent<Killer>()->marks = &killerMarks;
    Ref<GameObject> hero = &animator->GetGameObject();
    animator->Play("Swing", 0, 0.0f);
    // 90 frames are 1.5 s, enough for all four swing events, yet the first one already destroys
    // the object. Afterwards the fixture's raw pointers to the hero's parts dangle, so the checks
    // use the Ref and the outside counter.
    world.StepFrames(90);
    EXPECT_FALSE(hero) << "the object goes at the end of the frame its own event destroyed it in";
    EXPECT_EQ(killerMarks, 1) << "no later event reaches a destroyed object";
}

TEST_F(AnimatorTest, AStatePlayedFromAnEventStartsWhereThePlayPutIt) {
    struct Replayer : Behaviour {
        std::string on;
        void Mark(std::string what) {
            if (what == on) GetGameObject().GetComponent<Animator>()->Play("Flinch", 0, 0.0f);
        }
    };
    AnimationEvents::Register<Replayer, std::string>("Mark", &Replayer::Mark);
    // "half" fires mid-step; "end" fires where the exit-time transition to Idle would be taken.
    for (const char* on : {"half", "end"}) {
        SCOPED_TRACE(on);
        Replayer* replayer = animator->GetGameObject().AddComponent<Replayer>();
        replayer->on = on;
        animator->Play("Swing", 0, 0.0f);
        animator->Advance(0.45f);
        // Runs from 0.45 to 1.05, over both "half" and "end". Once the handler plays Flinch, the
        // rest of this step must not be spent on the new state, so its time is still 0 afterwards.
        animator->Advance(0.6f);  // crosses the event
        AnimatorStateInfo info = animator->GetCurrentStateInfo();
        EXPECT_TRUE(info.IsName("Flinch")) << info.name;
        EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f) << "not the time the swing had reached";
        receiver->marks.clear();
        // Crosses Flinch's event at 0.1, which proves that the state entered from inside an event
        // has its own events armed.
        animator->Advance(0.2f);
        EXPECT_EQ(receiver->marks, (std::vector<std::string>{"flinch"})) << "its own events are due";
        Destroy(replayer);
        // The destroyed component goes at the end of a frame. Without this step the "half"
        // replayer could still be listening when the "end" pass starts.
        world.StepFrames(1);
    }
}
