/*
 * Follows objects and components from creation to destruction and checks which callbacks they get,
 * in what order and in which frame. Recorders write their callbacks to the shared journal, which
 * each test using it clears and then compares as a whole, so an extra callback fails as surely as
 * a missing one. Activation and enabling act at once, while Start, updates and destruction need
 * the world to be stepped. Weak refs show when an object is really gone.
 */
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using test::Journal;
using test::Recorder;

namespace {
using Lines = std::vector<std::string>;

// The tag is set after AddComponent returns. On an active object Awake and OnEnable have already
// been recorded under the default tag by then; on an inactive one the new tag applies to them too.
Recorder* AddRecorder(GameObject* g, const std::string& tag) {
    auto* r = g->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}
}  // namespace

TEST(Lifecycle, InactiveObjectAwakesAtFirstActivation) {
    World world;
    Journal().clear();
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    child->AddComponent<Recorder>()->tag = "C";
    world.StepFrames(2);
    EXPECT_TRUE(Journal().empty());  // nothing at all while inactive: no Awake either

    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"C.Awake", "C.OnEnable"}));
    world.Step(1.0f / 60);
    EXPECT_EQ(Journal(), (Lines{"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));

    Journal().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    world.Step(1.0f / 60);
    // Awake and Start happen once in a lifetime; enable/disable every time.
    EXPECT_EQ(Journal(), (Lines{"C.OnDisable", "C.OnEnable", "C.Update", "C.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentAwakesButDoesNotStart) {
    World world;
    Journal().clear();
    GameObject* g = GameObject::Create();
    g->SetActive(false);
    Recorder* r = AddRecorder(g, "R");
    // Disabled while the object is still inactive, so that activation finds the component off: it
    // gets Awake, but OnEnable and Start wait until it is enabled.
    r->SetEnabled(false);
    g->SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(Journal(), (Lines{"R.Awake"}));
    r->SetEnabled(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(Journal(), (Lines{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
    World world;
    Journal().clear();
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    Recorder* pr = AddRecorder(parent, "P");
    AddRecorder(child, "C");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    world.Step(1.0f / 60);
    Journal().clear();

    // The parent's destroy callback can still reach its children.
    static bool sawChild;
    // The flag is static because a member function of a local struct cannot use the test's
    // ordinary local variables. A static keeps its value between runs, so it is set back here.
    sawChild = false;
    struct Reacher : Behaviour {
        Ref<GameObject> child;
        void OnDestroy() override { sawChild = child.IsAlive() && child->GetComponent<Recorder>(); }
    };
    parent->AddComponent<Reacher>()->child = child;

    Destroy(parent);
    Destroy(parent);  // twice is harmless
    EXPECT_TRUE(parentRef.IsAlive());
    EXPECT_EQ(pr->Name(), "P");  // still answers calls this frame
    world.Step(1.0f / 60);
    EXPECT_TRUE(sawChild);
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(childRecorder.IsAlive());
    // The whole tree is disabled before anything gets OnDestroy, and both passes go parent first.
    // That is why the parent's OnDestroy still finds the child alive. Reacher writes nothing to
    // the journal.
    EXPECT_EQ(Journal(), (Lines{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    Destroy(nullptr);
    world.Step(1.0f / 60);  // no callbacks in later frames
    // Still the same four lines, so the second Destroy call added no callbacks.
    EXPECT_EQ(Journal().size(), 4u);
}

TEST(Lifecycle, DestroyedObjectGetsNoFurtherSteps) {
    World world;
    Journal().clear();
    struct SelfDestroying : test::Recorder {
        void Awake() override {
            Note("Awake");
            Destroy(&GetGameObject());  // e.g. a duplicate of a persistent manager
        }
    };
    GameObject::Create()->AddComponent<SelfDestroying>();
    world.Step(1.0f / 60);
    // Destroyed during Awake, the object is never enabled, so there is no OnEnable and no matching
    // OnDisable. OnDestroy still comes, because Awake has run.
    EXPECT_EQ(Journal(), (Lines{"R.Awake", "R.OnDestroy"}));
}

TEST(Lifecycle, DelayedDestroyFollowsScaledTime) {
    World world;
    Ref<GameObject> g(GameObject::Create());
    // 0.5 s are 30 frames. After 29 the object is alive, 100 frames at scale 0 add nothing, and
    // the one frame after that completes the delay.
    Destroy(g.Get(), 0.5f);
    world.StepFrames(29);
    EXPECT_TRUE(g.IsAlive());
    Time::timeScale = 0.0f;
    world.StepFrames(100);
    EXPECT_TRUE(g.IsAlive());
    Time::timeScale = 1.0f;
    world.StepFrames(1);
    EXPECT_FALSE(g.IsAlive());
}

TEST(Lifecycle, ComponentOnlyDestroy) {
    World world;
    Journal().clear();
    GameObject* g = GameObject::Create("G");
    Ref<Recorder> r(AddRecorder(g, "R"));
    world.Step(1.0f / 60);
    Journal().clear();
    // Destroys the component alone; the object stays and can still be asked for its components.
    Destroy(r.Get());
    world.Step(1.0f / 60);
    EXPECT_FALSE(r.IsAlive());
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Journal(), (Lines{"R.OnDisable", "R.OnDestroy"}));
}

namespace {
struct Early : Recorder {};
struct Late : Recorder {};
}  // namespace

TEST(Lifecycle, StartsFollowTheExecutionOrderTableThenCreationOrder) {
    World world;
    // Lower numbers start first, so E overtakes L1 although it was added later. The table is
    // static and outlives this world, which is why the order is set back to 0 at the end.
    World::SetExecutionOrder<Early>(-100);
    Journal().clear();
    GameObject* g = GameObject::Create();
    g->AddComponent<Late>()->tag = "L1";
    g->AddComponent<Early>()->tag = "E";
    g->AddComponent<Late>()->tag = "L2";
    // Drops the lines recorded while the components were added, some of them still under the
    // default tag.
    Journal().clear();
    world.Step(1.0f / 60);
    Lines starts;
    for (auto& l : Journal())
        if (l.ends_with(".Start")) starts.push_back(l);
    EXPECT_EQ(starts, (Lines{"E.Start", "L1.Start", "L2.Start"}));
    World::SetExecutionOrder<Early>(0);
}

TEST(Lifecycle, ConstructionDefersAwakeUntilFieldsAreSet) {
    World world;
    struct Configured : Behaviour {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // Between BeginConstruction and EndConstruction no Awake runs. Without the bracket Awake would
    // run inside AddComponent and see value as 0, not 7.
    world.BeginConstruction();
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->GetTransform());
    auto* c = child->AddComponent<Configured>();
    c->value = 7;
    EXPECT_FALSE(c->HasAwoken());
    // Only the root is passed; its descendants are woken along with it.
    world.EndConstruction({root});
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST(Lifecycle, AnUpdateThatThrowsIsLoggedAndTheFrameGoesOn) {
    World world;
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counter : Behaviour {
        int n = 0;
        void Update() override { ++n; }
    };
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("C")->AddComponent<Counter>();
    LogCapture log;
    world.StepFrames(2);
    // The count reaches 2 only if the exception stops neither the rest of its frame nor the next
    // frame.
    EXPECT_EQ(counter->n, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}
