// The SDL window and its event translation. Needs a display (CI: xvfb-run); skips without one.
// Events are pushed into SDL's own queue, as the system would deliver them.

#include "engine/platform/AppEvents.h"
#include "engine/platform/PointerEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Gives null when no window could be opened, so callers go through REQUIRE_DISPLAY before they use
// the result.
std::unique_ptr<Window> OpenHidden() {
    WindowOptions options;
    options.hidden = true;
    return Window::Open(options);
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would go on with a null window.
#define REQUIRE_DISPLAY(window) \
    if (!(window)) GTEST_SKIP() << "no display for a window (run under xvfb-run)"

// SDL copies the event into its queue, so the address of the parameter is enough. The result is 1
// when queued, 0 when a filter dropped the event and negative on an error. A failed assertion
// leaves only this helper; the calling test goes on.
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
    // Destroying the window has to clear Current and bring back the headless size, or later tests
    // would read the state of a window that is gone.
    window.reset();
    EXPECT_EQ(Window::Current(), nullptr);
    EXPECT_EQ(Screen::Width(), Screen::kHeadlessWidth);
}

TEST(Window, PointerEventsArriveInPixelsFromTheBottomLeft) {
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    // Emptied first so that the indices below refer to the events pushed here and not to
    // leftovers.
    PointerEvents::Drain();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // SDL counts mouse y from the top, so 60 in a window 960 high becomes 900 from the bottom.
    down.button.x = 100;
    down.button.y = 60;
    Push(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, also from the top: 0.5 * 540 = 270
    // across and (1 - 0.25) * 960 = 720 up.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    // The same struct goes out again with its finger id and position kept, so this release belongs
    // to the press above.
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

// Landscape, odd and back: the view keeps the opening portrait shape centred in the window, and a
// press lands in view pixels through the same transform.
TEST(Window, ResizingKeepsThePortraitViewAndMapsPointersIntoIt) {
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    struct Size {
        int width, height;
    };
    for (Size s : {Size{1280, 720}, Size{540, 960}, Size{777, 333}, Size{301, 1001}, Size{540, 960}}) {
        window->SetSize(s.width, s.height);
        // Pushed by hand so that the pump has a resize to handle even if the system has not
        // delivered one yet. WindowEvent leaves the size fields at zero, so the view expected
        // below cannot come from this event's data.
        SDL_Event resized = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        Push(resized);
        window->PumpEvents();
        std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        int dw = window->Width(), dh = window->Height();
        // The skip ends the whole test, so the sizes after a refused one are not tried either.
        if (dw != s.width || dh != s.height) GTEST_SKIP() << "the window system kept " << dw << "x" << dh;
        ScreenRect view = Screen::ViewRect();
        EXPECT_EQ(view, Screen::Fit(dw, dh, 540.0f / 960.0f)) << at;
        EXPECT_EQ(Screen::Width(), view.width) << at;
        EXPECT_EQ(Screen::Height(), view.height) << at;
        // Drained after the resize so that the press is the only event counted below.
        PointerEvents::Drain();
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        // For 1280x720 the view is 405x720 at 437,0: the press goes to x 437 + 202 = 639 and y 720
        // - 180 = 540, and must arrive as 202,180. Both sides use the same integer division, so
        // odd sizes compare exactly.
        down.button.x = view.x + view.width / 2;
        down.button.y = dh - (view.y + view.height / 4);  // a quarter up from the view's bottom
        Push(down);
        window->PumpEvents();
        auto events = PointerEvents::Drain();
        ASSERT_EQ(events.size(), 1u) << at;
        EXPECT_FLOAT_EQ(events[0].position.x, static_cast<float>(view.width / 2)) << at;
        EXPECT_FLOAT_EQ(events[0].position.y, static_cast<float>(view.height / 4)) << at;
    }
}

TEST(Window, FocusMinimiseAndQuitBecomeAppEvents) {
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    // Opening can queue events of its own; they are pumped and thrown away so that the list below
    // starts with the first pushed one.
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
    // Six events go in and five come out in the same order, as the second focus loss changes
    // nothing. The value tells the direction: focus gained or lost, pause begun or over.
    const Expect expected[] = {{AppEventKind::Focus, true}, {AppEventKind::Focus, false}, {AppEventKind::Pause, true},
                               {AppEventKind::Pause, false}, {AppEventKind::Quit, true}};
    // A hidden window starts unfocused: its first focus notice is a real change.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].value, expected[i].value) << i;
    }
}

SDL_Event Typed(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The struct starts zeroed and the last byte is never written, so the text stays
    // null-terminated; a longer string would be cut, perhaps inside a UTF-8 character.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    return e;
}

// While no field asks for the keyboard, text input is off and keys are not text.
TEST(Window, TypedTextArrivesOnlyWhileTheKeyboardIsAskedFor) {
    TextInput::Reset();
    auto window = OpenHidden();
    REQUIRE_DISPLAY(window);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "SDL's own default is on; the window turns it off";
    TextInput::Drain();

    SDL_Event early = Typed("x");
    // Push is not used here because its assertion would take a dropped event for a failure.
    SDL_PushEvent(&early);  // SDL itself may already drop it while text input is off
    Push(Key(SDLK_BACKSPACE));
    Push(Key(SDLK_RETURN));
    window->PumpEvents();
    EXPECT_TRUE(TextInput::Drain().empty());

    TextInput::RequestKeyboard(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Push(Typed("h\xC3\xA9"));
    Push(Key(SDLK_a));  // its character comes as text, not as a key
    Push(Key(SDLK_BACKSPACE));
    Push(Key(SDLK_BACKSPACE, true));
    Push(Key(SDLK_RETURN));
    Push(Key(SDLK_RETURN, true));
    Push(Key(SDLK_KP_ENTER));
    Push(Key(SDLK_ESCAPE));
    Push(Key(SDLK_ESCAPE, true));
    window->PumpEvents();
    struct Expect {
        TextInputKind kind;
        const char* text;
    };
    // Nine events give six entries. A held Backspace goes on deleting, so its repeat counts, while
    // repeats of Return and Escape are dropped so that one long press submits or cancels once. The
    // keypad's Enter is a Submit of its own.
    const Expect expected[] = {{TextInputKind::Text, "h\xC3\xA9"}, {TextInputKind::Backspace, ""},
                               {TextInputKind::Backspace, ""},     {TextInputKind::Submit, ""},
                               {TextInputKind::Submit, ""},        {TextInputKind::Cancel, ""}};
    auto events = TextInput::Drain();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].text, expected[i].text) << i;
    }

    TextInput::RequestKeyboard(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    window.reset();
    TextInput::RequestKeyboard(true);  // no window to open it in: only remembered
    EXPECT_TRUE(TextInput::KeyboardRequested());
    // Clears the remembered request so that it does not reach the next test.
    TextInput::Reset();
}

// With no display SDL can still draw into memory: fine for a hidden window, not for one the player
// should see.
TEST(Window, AVisibleWindowNeedsARealDisplay) {
    const char* display = std::getenv("DISPLAY");
    // getenv points into the environment itself, which unsetenv may change, so the value is copied
    // before the variable goes.
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto visible = Window::Open();
    EXPECT_EQ(visible, nullptr);
    visible.reset();
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
