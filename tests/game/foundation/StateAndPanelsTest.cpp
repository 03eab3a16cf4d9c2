/*
 * Checks the static game state and the panels that show or hide themselves by it. A controller
 * initialises the panels directly below it after a tenth of a second of scaled time and subscribes
 * them to state changes; from then on each change sets which of them are active. State and
 * subscribers outlive a world, so the fixture resets them on both sides of a test. Each test makes
 * its world before any objects, and the panel tests must step past the delay before panels react.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/foundation/States/SetStateOnEnable.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"
#include "game/foundation/UI/ActivateOnStatePanel.h"
#include "game/foundation/UI/PanelController.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Vantora;
using namespace Vantora::UI;

namespace {

class PanelsTest : public ::testing::Test {
protected:
    // Resetting before and after keeps a state or a callback from one test out of the next,
    // including callbacks that captured local variables of a finished test.
    void SetUp() override { StateManager::ResetForTests(); }
    void TearDown() override { StateManager::ResetForTests(); }

    // Controller
    //  +- Single (Game)
    //  +- Multi (Revive, EndGame)
    //  +- Empty (no states)
    //  +- Holder (no panel)
    //      +- Deep (Game): a grandchild, never initialised
    void Build() {
        // Needs a living world. The panels' states can be set after the components are added,
        // because the controller does not initialise them until later.
        controller = GameObject::Create("Controller");
        controller->AddComponent<PanelController>();
        single = Child("Single")->AddComponent<ActivateOnStatePanel>();
        single->_state = State::Game;
        multi = Child("Multi")->AddComponent<ActivateOnMultipleStatesPanel>();
        multi->_states = {State::Revive, State::EndGame};
        empty = Child("Empty")->AddComponent<ActivateOnMultipleStatesPanel>();
        GameObject* holder = Child("Holder");
        deep = GameObject::Create("Deep", &holder->GetTransform())->AddComponent<ActivateOnStatePanel>();
        deep->_state = State::Game;
    }
    GameObject* Child(const char* name) { return GameObject::Create(name, &controller->GetTransform()); }
    static bool Shown(Component* c) { return c->GetGameObject().ActiveSelf(); }

    GameObject* controller = nullptr;
    ActivateOnStatePanel* single = nullptr;
    ActivateOnMultipleStatesPanel* multi = nullptr;
    ActivateOnMultipleStatesPanel* empty = nullptr;
    ActivateOnStatePanel* deep = nullptr;
};

}  // namespace

TEST_F(PanelsTest, PanelsInitialiseAfterATenthOfScaledSecond) {
    World world;
    Build();
    // No panel lists this state, so every panel that gets initialised must end up hidden.
    StateManager::SetState(State::PreGame);
    Time::timeScale = 0.0f;
    world.StepFrames(30);
    EXPECT_TRUE(Shown(single));  // still as saved with the scene: time stands still
    Time::timeScale = 1.0f;
    // Five frames make about 0.083 s, still short of the delay. The 30 frames before them added
    // nothing at a time scale of zero.
    world.StepFrames(5);
    EXPECT_TRUE(Shown(single));
    world.StepFrames(1);  // 6 frames at 60 Hz = 0.1 s
    EXPECT_FALSE(Shown(single));
    EXPECT_FALSE(Shown(multi));
    EXPECT_FALSE(Shown(empty));
    // Still shown although the state is not the one it asks for, because the controller does not
    // reach below its direct children.
    EXPECT_TRUE(Shown(deep));
}

TEST_F(PanelsTest, PanelsFollowEveryStateAsATable) {
    World world;
    Build();
    // Steps past the delay; before that the panels are not subscribed and would ignore the table.
    world.StepFrames(6);
    struct Row {
        State state;
        bool single, multi;
    };
    // Game comes up twice, so a panel hidden in between must come back. Hidden panels are inactive
    // objects, yet they still have to hear state changes.
    for (Row r : {Row{State::Game, true, false}, Row{State::Revive, false, true}, Row{State::EndGame, false, true},
                  Row{State::Menu, false, false}, Row{State::Pause, false, false}, Row{State::Game, true, false},
                  Row{State::None, false, false}}) {
        StateManager::SetState(r.state);
        EXPECT_EQ(Shown(single), r.single) << ToString(r.state);
        EXPECT_EQ(Shown(multi), r.multi) << ToString(r.state);
        EXPECT_FALSE(Shown(empty)) << ToString(r.state);
        EXPECT_TRUE(Shown(deep)) << "a grandchild ignores states";
    }
}

TEST_F(PanelsTest, SettingTheCurrentStateCallsNobody) {
    World world;
    int calls = 0;
    StateManager::stateChanged().Connect([&](State) { ++calls; });
    StateManager::SetState(State::Menu);  // already current at start
    EXPECT_EQ(calls, 0);
    StateManager::SetState(State::Game);
    StateManager::SetState(State::Game);
    // Two calls with the same state give one notification, since only the first changes anything.
    EXPECT_EQ(calls, 1);
}

TEST_F(PanelsTest, ControllerResetUnsubscribesAndDeadPanelsAreSkipped) {
    World world;
    Build();
    world.StepFrames(6);
    // The three direct children are subscribed; the grandchild is not.
    EXPECT_EQ(StateManager::stateChanged().Count(), 3);
    // A panel destroyed before its controller must not be called afterwards.
    Destroy(&multi->GetGameObject());
    world.Step(1.0f / 60);
    // This is a state the destroyed panel would have answered by touching its own object. The
    // count is read after it, when only the two living panels may remain.
    StateManager::SetState(State::Revive);
    EXPECT_EQ(StateManager::stateChanged().Count(), 2);
    Destroy(controller);
    world.Step(1.0f / 60);
    EXPECT_EQ(StateManager::stateChanged().Count(), 0);
    // With no subscribers left, the change must simply pass; there is nothing further to check.
    StateManager::SetState(State::Game);
}

TEST_F(PanelsTest, StateSurvivesASceneLoad) {
    World world;
    world.Scenes().SetLoader([](int, Scene&) { return true; }, {"A", "B"});
    world.LoadSceneNow(0);
    StateManager::SetState(State::EndGame);
    SceneManager::LoadScene(1);
    // The step gives the requested load its chance to run before the state is read.
    world.Step(1.0f / 60);
    EXPECT_EQ(StateManager::currentState, State::EndGame);
}

TEST_F(PanelsTest, SetStateOnEnableSetsItsStateEachTime) {
    World world;
    GameObject* g = GameObject::Create();
    // The object is switched off before the component is added, so enabling cannot happen until
    // its state has been set.
    g->SetActive(false);
    g->AddComponent<SetStateOnEnable>()->_state = State::Pause;
    EXPECT_EQ(StateManager::currentState, State::Menu);
    g->SetActive(true);
    EXPECT_EQ(StateManager::currentState, State::Pause);
    // Moving to another state first makes the second enabling visible; otherwise Pause would just
    // be left over from the first.
    StateManager::SetState(State::Game);
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(StateManager::currentState, State::Pause);
}

TEST_F(PanelsTest, CallbacksMayUnsubscribeDuringNotification) {
    World world;
    std::vector<int> order;
    // Declared before the connection because the callback captures it by reference and needs the
    // id by the time it runs.
    uint64_t first = 0;
    first = StateManager::stateChanged().Connect([&](State) {
        order.push_back(1);
        StateManager::stateChanged().Disconnect(first);
    });
    StateManager::stateChanged().Connect([&](State) { order.push_back(2); });
    StateManager::SetState(State::Game);
    StateManager::SetState(State::Menu);
    // The first change calls both: removing the first callback midway must not make the second be
    // skipped. The second change reaches only the one that is left.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}
