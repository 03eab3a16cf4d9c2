/*
 * Subscribes component methods, lambdas and a free function to an event, invokes it and checks who
 * was called and in what order. The subscriber list is changed while a call is running, by a
 * handler that removes itself and by one that adds another. Destroyed components and repeated
 * subscriptions are covered too.
 */
#include "engine/core/Event.h"

#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Listener : Behaviour {
    std::vector<int> got;
    Event<void(int)>* source = nullptr;
    bool removeSelf = false;
    void On(int v) {
        got.push_back(v);
        // Runs while the event is still calling its handlers, so source must be set before the
        // first call when removeSelf is on.
        if (removeSelf) source->Remove(this, &Listener::On);
    }
};
std::vector<int> g_free;
void FreeHandler(int v) { g_free.push_back(v); }
}  // namespace

TEST(Event, CallsInAddOrderOverASnapshot) {
    World world;
    Event<void(int)> e;
    auto* a = GameObject::Create()->AddComponent<Listener>();
    auto* b = GameObject::Create()->AddComponent<Listener>();
    a->source = b->source = &e;
    std::vector<std::string> order;
    e.Connect([&](int) { order.push_back("first"); });
    e.Add(a, &Listener::On);
    e.Connect([&](int) {
        order.push_back("adder");
        e.Connect([&](int) { order.push_back("late"); });  // joins from the next call on
    });
    e.Add(b, &Listener::On);
    a->removeSelf = true;
    // During this call a removes itself and the adder connects "late". The call still reaches b
    // and does not reach "late".
    e.Invoke(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "adder"}));
    e.Invoke(2);
    EXPECT_EQ(a->got, (std::vector<int>{1}));
    EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
    // "late" was connected after b, so it is called last in the second call. The second "late"
    // connected during that call has to wait for a third.
    EXPECT_EQ(order.back(), "late");
}

TEST(Event, DeadSubscribersAreSkipped) {
    World world;
    Event<void(int)> e;
    auto* a = GameObject::Create()->AddComponent<Listener>();
    e.Add(a, &Listener::On);
    e.Add(&FreeHandler);
    Destroy(&a->GetGameObject());
    // Destroy is deferred, so a frame has to pass before the component is really gone.
    world.Step(1.0f / 60);
    g_free.clear();
    e.Invoke(5);  // would call into freed memory without weak subscriptions
    EXPECT_EQ(g_free, (std::vector<int>{5}));
    // The dead subscriber no longer counts; only FreeHandler is left.
    EXPECT_EQ(e.Count(), 1);
}

TEST(Event, DuplicatesAllowedRemoveDropsOne) {
    World world;
    Event<void(int)> e;
    auto* a = GameObject::Create()->AddComponent<Listener>();
    e.Add(a, &Listener::On);
    e.Add(a, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(a->got.size(), 2u);
    e.Remove(a, &Listener::On);
    e.Invoke(2);
    // One of the two subscriptions is left, so the second call adds a single entry: 2 + 1 = 3.
    EXPECT_EQ(a->got.size(), 3u);
    e.Remove(a, &Listener::On);
    e.Remove(a, &Listener::On);  // not there: nothing happens
    e.Remove(&FreeHandler);
    e.Invoke(3);
    EXPECT_EQ(a->got.size(), 3u);
}
