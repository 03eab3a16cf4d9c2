/*
 * Posts window notices to the AppEvents queue and steps a World holding an AppEventSystem, which
 * passes them on to behaviours in posting order. A quit notice sets Application::quitRequested
 * instead.
 */
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/AppEventSystem.h"
#include "engine/platform/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Writes both callbacks into one list, so the order between pause and focus notices can be checked
// too.
struct Listener : Behaviour {
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

TEST(AppEventSystem, WindowNoticesReachBehavioursAtTheNextFrame) {
    // The queue and the quit flag are static and outlive a test, so both are cleared first.
    AppEvents::Drain();
    Application::quitRequested = false;
    World world;
    world.AddSubsystem<AppEventSystem>();
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    AppEvents::Post(AppEventKind::Focus, false);
    AppEvents::Post(AppEventKind::Pause, true);
    AppEvents::Post(AppEventKind::Pause, false);
    AppEvents::Post(AppEventKind::Focus, true);
    EXPECT_TRUE(listener->heard.empty()) << "nothing until the frame starts";
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(Application::quitRequested);

    AppEvents::Post(AppEventKind::Quit, true);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Application::quitRequested) << "the main loop stops on the system's quit";
    // Put back so that later tests don't start with a quit pending.
    Application::quitRequested = false;
}

}  // namespace
