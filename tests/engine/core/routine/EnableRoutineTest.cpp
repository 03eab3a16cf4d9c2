// A routine a component starts from its own OnEnable runs however the component came to be: placed before
// the first frame, added at run time between frames or inside another's Update, or enabled again later.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// The routine ends after one frame plus 0.1 seconds, about seven frames at 60 Hz. `ticks` shows
// how far it got, and `ended` shows that it also passed its last wait.
struct Ticker : Behaviour {
    int ticks = 0;
    bool ended = false;
    void OnEnable() override { StartRoutine(Tick()); }
    Routine Tick() {
        co_await NextFrame();
        ++ticks;
        co_await Seconds(0.1f);
        ++ticks;
        ended = true;
    }
};

enum class Phase { Start, Update, FixedUpdate, LateUpdate, Routine };

// Runs `action` once, in the phase it is told.
struct Adder : Behaviour {
    Phase phase = Phase::Update;
    std::function<void()> action;
    void Run(Phase now) {
        // The exchange empties `action` before calling it, so later frames of the same phase find
        // nothing to run and only one Ticker is added.
        if (now == phase && action) std::exchange(action, nullptr)();
    }
    void Start() override {
        Run(Phase::Start);
        // A routine isn't a callback of its own, so for this phase Start launches one that runs
        // the action after its first wait.
        if (phase == Phase::Routine) StartRoutine(Later());
    }
    void Update() override { Run(Phase::Update); }
    void FixedUpdate() override { Run(Phase::FixedUpdate); }
    void LateUpdate() override { Run(Phase::LateUpdate); }
    Routine Later() {
        co_await NextFrame();
        Run(Phase::Routine);
    }
};

// A host that adds a Ticker to a new object in `phase`.
std::function<Ticker*(World&)> AddedIn(Phase phase, bool toHost = false) {
    // `phase` and `toHost` are copied, because the returned function is called after AddedIn has
    // ended. The host is created in here for a similar reason: the table of cases is built before
    // its World exists.
    return [phase, toHost](World& world) {
        Ticker* added = nullptr;
        GameObject* host = GameObject::Create("Host");
        auto* adder = host->AddComponent<Adder>();
        adder->phase = phase;
        // `added` is a local captured by reference, so the action has to run during the loop
        // below, before this function returns.
        adder->action = [&added, host, toHost] {
            added = (toHost ? host : GameObject::Create("A"))->AddComponent<Ticker>();
        };
        // Stops at the step that adds the Ticker. If the phase doesn't come within ten steps the
        // result stays null, which the test's ASSERT_NE reports.
        for (int i = 0; i < 10 && !added; ++i) world.Step(1.0f / 60.0f);
        return added;
    };
}

}  // namespace

TEST(EnableRoutine, RunsWhereverTheComponentIsAdded) {
    struct Case {
        const char* name;
        std::function<Ticker*(World&)> add;
    };
    const Case cases[] = {
        {"before the first frame", [](World&) { return GameObject::Create("A")->AddComponent<Ticker>(); }},
        {"between frames",
         [](World& world) {
             // One step first, so that the world has already run a frame when the object appears.
             world.Step(1.0f / 60.0f);
             return GameObject::Create("A")->AddComponent<Ticker>();
         }},
        {"to a running object between frames",
         [](World& world) {
             GameObject* a = GameObject::Create("A");
             world.Step(1.0f / 60.0f);
             return a->AddComponent<Ticker>();
         }},
        {"inside another's Start", AddedIn(Phase::Start)},
        {"inside another's Update", AddedIn(Phase::Update)},
        {"inside another's FixedUpdate", AddedIn(Phase::FixedUpdate)},
        {"inside another's LateUpdate", AddedIn(Phase::LateUpdate)},
        {"inside another's routine", AddedIn(Phase::Routine)},
        {"to its host inside the host's Start", AddedIn(Phase::Start, true)},
        {"to its host inside the host's Update", AddedIn(Phase::Update, true)},
        {"inactive, then activated at run time",
         [](World& world) {
             GameObject* a = GameObject::Create("A");
             // Deactivated before the component is added, so the routine can start only with the
             // later SetActive(true).
             a->SetActive(false);
             Ticker* t = a->AddComponent<Ticker>();
             world.Step(1.0f / 60.0f);
             a->SetActive(true);
             return t;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GameObject::Create takes no world, so a fresh one has to be in place before the case
        // creates its objects.
        World world;
        Ticker* t = c.add(world);
        ASSERT_NE(t, nullptr);
        // Thirty steps are half a second, well beyond the roughly seven frames the routine needs,
        // so the limit is reached only when the routine is stuck.
        for (int i = 0; i < 30 && !t->ended; ++i) world.Step(1.0f / 60.0f);
        // Exactly 2: a routine that was started twice would have counted further.
        EXPECT_EQ(t->ticks, 2);
        EXPECT_TRUE(t->ended);
    }
}
