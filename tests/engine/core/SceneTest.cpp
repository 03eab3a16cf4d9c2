/*
 * Drives scene loading through a World and checks what survives it. Builder lambdas are registered
 * first, and a lambda's place in the list is its build index. LoadSceneNow swaps at once, while a
 * SceneManager request waits for the end of the Step in which it is pending. Objects of the old
 * scene are disabled and destroyed, persistent ones carry on. The recorder's journal outlives a
 * single test, so the tests that read it clear it first.
 */
#include "support/Recorder.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The await comes before the increment, so ticks counts resumptions and starting the routine adds
// nothing by itself.
struct Ticker : Behaviour {
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }
};
}  // namespace

TEST(Scene, LoadReplacesAtTheEndOfTheFrameAndFirstRequestWins) {
    World world;
    test::UseSceneBuilders(world, {
                                      [](Scene&) { GameObject::Create("Zero"); },
                                      [](Scene&) { GameObject::Create("One"); },
                                      [](Scene&) { GameObject::Create("Two"); },
                                  });
    ASSERT_TRUE(world.LoadSceneNow(0));
    GameObject* keeper = GameObject::Create("Keeper");
    auto* ticker = keeper->AddComponent<Ticker>();
    keeper->MarkPersistent();
    // The Ref can still be asked IsAlive after the scene swap has destroyed the object, which a
    // raw pointer could not.
    Ref<GameObject> zero(GameObject::Find("Zero"));

    struct Requester : Behaviour {
        void Update() override {
            SceneManager::LoadScene(2);
            SceneManager::LoadScene(1);
            EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);  // not yet
        }
    };
    zero->AddComponent<Requester>();
    Time::timeScale = 0.25f;
    world.Step(1.0f / 60);
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 2);
    EXPECT_FALSE(zero.IsAlive());
    EXPECT_NE(GameObject::Find("Two"), nullptr);
    EXPECT_TRUE(keeper->IsPersistent());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.25f);  // the time scale survives loads

    // The first Step ran Start, which took the routine only as far as its await, so three more
    // frames give exactly 3. NextFrame waits for frames, not scaled time, so the 0.25 time scale
    // does not slow the count.
    world.StepFrames(3);
    EXPECT_EQ(ticker->ticks, 3);  // a persistent object's routines go on across the load

    SceneManager::ReloadActiveScene();
    Ref<GameObject> two(GameObject::Find("Two"));
    world.Step(1.0f / 60);
    EXPECT_FALSE(two.IsAlive());
    EXPECT_NE(GameObject::Find("Two"), nullptr);
    // Counts the immediate load of 0, the load of 2 and the reload; the dropped request for 1 adds
    // nothing.
    EXPECT_EQ(world.Scenes().LoadCount(), 3);
}

TEST(Scene, UnloadDisablesThenDestroysAndStopsRoutines) {
    test::Journal().clear();
    World world;
    test::UseSceneBuilders(world, {
                                      [](Scene&) {
                                          GameObject* g = GameObject::Create("G");
                                          g->AddComponent<test::Recorder>();
                                          g->AddComponent<Ticker>();
                                      },
                                      [](Scene&) {},
                                  });
    world.LoadSceneNow(0);
    world.StepFrames(2);
    EXPECT_EQ(world.Routines().ActiveCount(), 1);
    // Drops the start-up events so that the journal holds just the frame that unloads.
    test::Journal().clear();
    SceneManager::LoadScene(1);
    world.Step(1.0f / 60);
    // The requested load does not cut the frame short: Update and LateUpdate still run before the
    // teardown.
    EXPECT_EQ(test::Journal(), (std::vector<std::string>{"R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
    // Ticker loops forever, so its routine can only have ended because the unload stopped it.
    EXPECT_EQ(world.Routines().ActiveCount(), 0);
}

TEST(Scene, BadBuildIndexIsAnErrorNotALoad) {
    World world;
    test::UseSceneBuilders(world, {[](Scene&) {}});
    LogCapture log;
    // One builder is registered, so 0 is the only index in range.
    SceneManager::LoadScene(5);
    world.Step(1.0f / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 5"));
    EXPECT_EQ(world.Scenes().LoadCount(), 0);
}

TEST(Scene, ObjectsOfALoadedSceneAwakeParentFirstAfterAllAreBuilt) {
    test::Journal().clear();
    World world;
    test::UseSceneBuilders(world, {[](Scene&) {
                               GameObject* root = GameObject::Create("Root");
                               root->AddComponent<test::Recorder>()->tag = "Root";
                               GameObject* child = GameObject::Create("Child", &root->GetTransform());
                               child->AddComponent<test::Recorder>()->tag = "Child";
                               GameObject::Create("Other")->AddComponent<test::Recorder>()->tag = "Other";
                               // Runs inside the builder after the last component is added,
                               // proving that no Awake fires while the scene is still being built.
                               EXPECT_TRUE(test::Journal().empty());
                           }});
    world.LoadSceneNow(0);
    EXPECT_EQ(test::Journal(), (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable",
                                                         "Other.Awake", "Other.OnEnable"}));
}
