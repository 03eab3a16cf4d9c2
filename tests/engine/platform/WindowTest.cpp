// The SDL window and its event translation. Needs a display (CI: xvfb-run); skips without one.
// Events are pushed into SDL's own queue, as the system would deliver them.

#include "engine/platform/AppEvents.h"
#include "engine/platform/PointerEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace engine;

std::unique_ptr<Window> OpenHidden() {
    WindowOptions options;
    options.hidden = true;
    return Window::Open(options);
}

#define REQUIRE_DISPLAY(window) \
    if (!(window)) GTEST_SKIP() << "no display for a window (run under xvfb-run)"

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

TEST(Window, OpensPortraitAndSetsTheScreen) {
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    EXPECT_EQ(window->Width(), 540);
    EXPECT_EQ(window->Height(), 960);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_GT(Screen::Dpi(), 0.0f);
    EXPECT_EQ(Window::Current(), window.get());
    EXPECT_EQ(Window::Open(), nullptr) << "one window only";
    window.reset();
    EXPECT_EQ(Window::Current(), nullptr);
    EXPECT_EQ(Screen::Width(), Screen::kHeadlessWidth);
}

TEST(Window, PointerEventsArriveInPixelsFromTheBottomLeft) {
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    PointerEvents::Drain();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 60;
    Push(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    finger.type = SDL_FINGERUP;
    Push(finger);
    EXPECT_TRUE(window->PumpEvents());
    auto events = PointerEvents::Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].source, PointerSource::Mouse);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].id, 0);
    EXPECT_FLOAT_EQ(events[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(events[0].position.y, 960.0f - 60.0f);
    EXPECT_EQ(events[1].source, PointerSource::Touch);
    EXPECT_EQ(events[1].id, 0) << "the first finger is finger 0 whatever the system calls it";
    EXPECT_FLOAT_EQ(events[1].position.x, 270.0f);
    EXPECT_FLOAT_EQ(events[1].position.y, 720.0f);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
}

TEST(Window, FocusMinimiseAndQuitBecomeAppEvents) {
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    window->PumpEvents();
    AppEvents::Drain();
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // repeated: one notice
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Push(background);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    Push(foreground);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->PumpEvents()) << "closing was asked for";
    EXPECT_TRUE(window->CloseRequested());
    auto events = AppEvents::Drain();
    struct Expect {
        AppEventKind kind;
        bool value;
    };
    const Expect expected[] = {{AppEventKind::Focus, true}, {AppEventKind::Focus, false}, {AppEventKind::Pause, true},
                               {AppEventKind::Pause, false}, {AppEventKind::Quit, true}};
    // A hidden window starts unfocused: its first focus notice is a real change.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].value, expected[i].value) << i;
    }
}

// With no display SDL can still draw into memory: fine for a hidden window, not for one the player
// should see.
TEST(Window, AVisibleWindowNeedsARealDisplay) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto visible = Window::Open();
    EXPECT_EQ(visible, nullptr);
    visible.reset();
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
