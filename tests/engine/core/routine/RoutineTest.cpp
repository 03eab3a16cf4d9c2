/*
 * Pins down how routines behave while a World is stepped by hand: when each kind of wait resumes,
 * how routines nest and wait for one another, and what ends them. Each test builds a World, puts a
 * small Behaviour on a new object, starts work on it and steps frames, then reads the counters or
 * logs that were left behind. A started routine runs at once to its first wait, so effects before
 * that wait show without a step. The last test covers Invoke, which delays named calls on scaled
 * time.
 */
#include "support/Recorder.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the frames until a wait of each kind resumes.
struct Waiter : Behaviour {
    int resumedAtFrame = -1;
    bool done = false;
    // `make` is taken by value so that the coroutine frame holds its own copy while the routine is
    // suspended.
    Routine Wait(std::function<Routine()> make) {
        co_await make();
        resumedAtFrame = Time::frameCount;
        done = true;
    }
};

// These wrappers give the different waits one return type, so the table below can hold them as
// std::function<Routine()>.
Routine WaitSeconds(float s) { co_await Seconds(s); }
Routine WaitRealSeconds(float s) { co_await RealSeconds(s); }
Routine WaitFrames(int n) { co_await Frames(n); }
Routine WaitNextFrame() { co_await NextFrame(); }

}  // namespace

// Seconds counts scaled time, RealSeconds ignores the scale, and frame waits ignore time
// altogether. Half a second is 30 frames at 60 Hz. At scale 0.5 each frame adds only 1/120 of a
// scaled second, so it takes 60, and at scale 0 it never passes.
TEST(Routine, WaitsFollowTheirTimeStream) {
    struct Case {
        const char* name;
        float scale;
        std::function<Routine()> make;
        int frames;  // frames stepped at 60 Hz until it resumes; -1: never within 200
    };
    std::vector<Case> cases = {
        {"seconds x1", 1.0f, [] { return WaitSeconds(0.5f); }, 30},
        {"seconds x0.5", 0.5f, [] { return WaitSeconds(0.5f); }, 60},
        {"seconds x0", 0.0f, [] { return WaitSeconds(0.5f); }, -1},
        {"real seconds x0", 0.0f, [] { return WaitRealSeconds(0.5f); }, 30},
        {"real seconds x0.5", 0.5f, [] { return WaitRealSeconds(0.5f); }, 30},
        {"frames(2) x0", 0.0f, [] { return WaitFrames(2); }, 2},
        {"next frame x0.5", 0.5f, [] { return WaitNextFrame(); }, 1},
        {"zero seconds still waits a frame", 1.0f, [] { return WaitSeconds(0.0f); }, 1},
    };
    for (auto& c : cases) {
        World world;
        Time::timeScale = c.scale;
        auto* w = GameObject::Create()->AddComponent<Waiter>();
        w->StartRoutine(w->Wait(c.make));
        int frames = 0;
        // The limit of 200 is what ends the case with scale 0. `done` is then still false, and the
        // result is reported as -1.
        while (!w->done && frames < 200) {
            world.Step(1.0f / 60.0f);
            ++frames;
        }
        EXPECT_EQ(w->done ? frames : -1, c.frames) << c.name;
    }
}

TEST(Routine, StartRunsAtOnceUpToTheFirstWait) {
    World world;
    struct S : Behaviour {
        std::vector<int> steps;
        Routine Run() {
            steps.push_back(1);
            co_await NextFrame();
            steps.push_back(2);
        }
    };
    auto* s = GameObject::Create()->AddComponent<S>();
    RoutineHandle h = s->StartRoutine(s->Run());
    // No frame has been stepped yet, so the 1 was pushed inside StartRoutine itself.
    EXPECT_EQ(s->steps, (std::vector<int>{1}));
    EXPECT_TRUE(h.IsRunning());
    world.Step(1.0f / 60);
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h.IsRunning());
    s->StopRoutine(h);  // stopping an ended routine is a no-op
}

TEST(Routine, ConditionsArePolledOncePerFrame) {
    World world;
    struct S : Behaviour {
        int polls = 0;
        bool open = false;
        bool passedUntil = false, passedWhile = false;
        Routine Gate() {
            co_await Until([this] {
                ++polls;
                return open;
            });
            passedUntil = true;
            co_await While([this] { return open; });
            passedWhile = true;
        }
    };
    auto* s = GameObject::Create()->AddComponent<S>();
    s->StartRoutine(s->Gate());
    world.StepFrames(3);
    // Three steps give three polls, so starting the routine doesn't evaluate the condition by
    // itself.
    EXPECT_EQ(s->polls, 3);
    s->open = true;
    // Until passes in this step and the routine moves on to While, which keeps waiting for as long
    // as `open` stays true.
    world.Step(1.0f / 60);
    EXPECT_TRUE(s->passedUntil);
    world.StepFrames(2);
    EXPECT_FALSE(s->passedWhile);
    s->open = false;
    world.Step(1.0f / 60);
    EXPECT_TRUE(s->passedWhile);
}

TEST(Routine, AwaitingAnotherRoutineRunsItToItsEnd) {
    World world;
    struct S : Behaviour {
        std::vector<std::string> log;
        Routine Inner() {
            log.push_back("inner start");
            co_await Frames(2);
            log.push_back("inner end");
        }
        Routine Outer() {
            log.push_back("outer start");
            co_await Inner();
            log.push_back("outer end");
        }
    };
    auto* s = GameObject::Create()->AddComponent<S>();
    s->StartRoutine(s->Outer());
    // Awaiting Inner runs it straight away to its own first wait, still inside StartRoutine.
    EXPECT_EQ(s->log, (std::vector<std::string>{"outer start", "inner start"}));
    // Inner's two frames are the whole delay: Outer goes on in the same step in which Inner ends,
    // so nesting costs no extra frame.
    world.StepFrames(2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST(Routine, AwaitingARunningRoutineHandle) {
    World world;
    struct S : Behaviour {
        bool after = false;
        Routine Long() { co_await Frames(3); }
        Routine Follow(RoutineHandle h) {
            // Awaiting a handle waits for a routine that is already running on its own, whereas
            // awaiting a Routine, as Outer does above, starts it.
            co_await h;
            after = true;
        }
    };
    auto* s = GameObject::Create()->AddComponent<S>();
    RoutineHandle h = s->StartRoutine(s->Long());
    s->StartRoutine(s->Follow(h));
    world.StepFrames(3);
    EXPECT_FALSE(h.IsRunning());
    // `after` is checked only after one more step, so the test doesn't settle whether the follower
    // resumes in the frame that ends Long or in the next one.
    world.Step(1.0f / 60);
    EXPECT_TRUE(s->after);
}

// Disabling the component leaves its routines running. Deactivating the object or its parent,
// destroying the object and StopAllRoutines end them for good.
TEST(Routine, LifetimeFollowsTheOwnerObject) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Behaviour&)> act;
        bool keepsRunning;
    };
    std::vector<Case> cases = {
        {"component disabled", [](GameObject&, Behaviour& b) { b.SetEnabled(false); }, true},
        {"object deactivated", [](GameObject& g, Behaviour&) { g.SetActive(false); }, false},
        {"parent deactivated",
         [](GameObject& g, Behaviour&) { g.GetTransform().Parent()->GetGameObject().SetActive(false); }, false},
        {"object destroyed", [](GameObject& g, Behaviour&) { Destroy(&g); }, false},
        {"stop all", [](GameObject&, Behaviour& b) { b.StopAllRoutines(); }, false},
    };
    for (auto& c : cases) {
        World world;
        struct Ticker : Behaviour {
            int ticks = 0;
            Routine Tick() {
                while (true) {
                    co_await NextFrame();
                    ++ticks;
                }
            }
        };
        GameObject* parent = GameObject::Create("P");
        GameObject* g = GameObject::Create("G", &parent->GetTransform());
        auto* t = g->AddComponent<Ticker>();
        // The Ref can be asked whether the component still exists. After the destroy case the raw
        // pointer `t` must not be read, so the checks below go through `ref`.
        Ref<Ticker> ref(t);
        t->StartRoutine(t->Tick());
        world.StepFrames(2);
        c.act(*g, *t);
        world.StepFrames(3);
        // Two ticks come before the act, and a surviving routine adds three more to make 5, while
        // an ended one stays at 2. When the object was destroyed `ref` is empty and there is no
        // count left to check.
        if (c.keepsRunning) {
            EXPECT_EQ(t->ticks, 5) << c.name;
        } else if (ref) {
            EXPECT_EQ(ref->ticks, 2) << c.name;
            // Either the object or its parent may be the inactive one, so both are switched on
            // before looking for a restart.
            g->SetActive(true);
            parent->SetActive(true);
            world.StepFrames(2);
            EXPECT_EQ(ref->ticks, 2) << c.name << ": an ended routine is not restarted";
        }
    }
}

// A routine belongs to the behaviour whose StartRoutine was called. Destroying the starter leaves
// it ticking, while deactivating the host stops it at 2.
TEST(Routine, StartedOnAnotherBehaviourBelongsToIt) {
    World world;
    struct Host : Behaviour {
        int ticks = 0;
        Routine Tick() {
            while (true) {
                co_await NextFrame();
                ++ticks;
            }
        }
    };
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    GameObject* starter = GameObject::Create("Starter");
    host->StartRoutine(host->Tick());  // started by the starter's code, owned by host
    Destroy(starter);
    world.StepFrames(2);
    EXPECT_EQ(host->ticks, 2);
    host->GetGameObject().SetActive(false);
    world.StepFrames(2);
    EXPECT_EQ(host->ticks, 2);
}

// Bad throws in the first step while Outer awaits it. The error ends the awaiting routine too, so
// `afterInner` stays false, and its text goes to the log instead of escaping from the step.
TEST(Routine, AnErrorEndsOnlyThatRoutine) {
    World world;
    struct S : Behaviour {
        int other = 0;
        bool afterInner = false;
        Routine Bad() {
            co_await NextFrame();
            throw std::runtime_error("broken step");
        }
        Routine Outer() {
            co_await Bad();
            afterInner = true;
        }
        Routine Good() {
            while (true) {
                co_await NextFrame();
                ++other;
            }
        }
    };
    auto* s = GameObject::Create()->AddComponent<S>();
    LogCapture log;
    RoutineHandle bad = s->StartRoutine(s->Outer());
    s->StartRoutine(s->Good());
    world.StepFrames(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_FALSE(s->afterInner);
    // Good ticks in each of the three frames, including the one in which Bad throws.
    EXPECT_EQ(s->other, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken step"));
}

TEST(Routine, ResumesWithinAPhaseFollowStartOrder) {
    World world;
    std::vector<std::string> order;
    struct S : Behaviour {
        // Both components write to one shared list, which makes the order between them visible.
        std::vector<std::string>* order;
        std::string name;
        Routine Mark() {
            co_await NextFrame();
            order->push_back(name);
        }
    };
    auto* a = GameObject::Create()->AddComponent<S>();
    auto* b = GameObject::Create()->AddComponent<S>();
    a->order = b->order = &order;
    a->name = "a";
    b->name = "b";
    // b starts first although a was created first, so the expected "b", "a" tells start order
    // apart from creation order.
    b->StartRoutine(b->Mark());
    a->StartRoutine(a->Mark());
    world.Step(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST(Routine, SelfDeactivationStopsAtTheNextWait) {
    World world;
    struct S : Behaviour {
        int steps = 0;
        Routine Run() {
            ++steps;
            GetGameObject().SetActive(false);
            ++steps;  // runs on to its next wait, then ends
            co_await NextFrame();
            ++steps;
        }
    };
    auto* s = GameObject::Create()->AddComponent<S>();
    s->StartRoutine(s->Run());
    // Active again before any frame is stepped, yet the routine still ends: the deactivation
    // counts even when it has been undone by the time the wait would resume. Both increments
    // happened inside StartRoutine, so `steps` stays at 2.
    s->GetGameObject().SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(s->steps, 2);
}

TEST(Invoke, CallsAfterScaledSecondsAndCancels) {
    World world;
    struct S : Behaviour {};
    auto* s = GameObject::Create()->AddComponent<S>();
    int a = 0, b = 0;
    // Calls under one name are kept separately, so the second "Retry" doesn't replace the first.
    // After 30 frames, half a second, only the first has run.
    s->Invoke("Retry", 0.5f, [&] { ++a; });
    s->Invoke("Retry", 1.0f, [&] { ++a; });
    s->Invoke("Other", 0.5f, [&] { ++b; });
    EXPECT_TRUE(s->IsInvoking("Retry"));
    world.StepFrames(30);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    s->CancelInvoke("Retry");
    // Frame 70 lies past the second call's due time at frame 60, so `a` staying at 1 shows the
    // cancel worked and not just that the call wasn't due.
    world.StepFrames(40);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(s->IsInvoking("Retry"));
}
