#include "engine/platform/Window.h"

#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/PlatformClock.h"
#include "engine/platform/PointerEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextInput.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

namespace {

// Set once Open has fully succeeded and cleared by the destructor. While it is set, Open refuses
// another window.
Window* g_current = nullptr;

bool IsAbsolutePath(const char* path) { return path && path[0] == '/'; }

// Wayland's client library looks for its socket in the runtime folder and, without one, says so on
// stderr before it gives up. When it cannot connect anyway, SDL is asked to try every other video
// driver instead; a driver the user names in SDL_VIDEODRIVER still wins over this hint.
void LeaveOutUnreachableWayland() {
    if (std::getenv("WAYLAND_SOCKET") || IsAbsolutePath(std::getenv("WAYLAND_DISPLAY")) ||
        IsAbsolutePath(std::getenv("XDG_RUNTIME_DIR")))
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || std::string(name) == "wayland") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Editing keys for the focused input field. Holding Backspace keeps deleting; Enter and Escape end
// editing once per press.
void PostEditingKey(SDL_Keycode key, bool repeat) {
    switch (key) {
    case SDLK_BACKSPACE: TextInput::PostKey(TextInputKind::Backspace); break;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        if (!repeat) TextInput::PostKey(TextInputKind::Submit);
        break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        if (!repeat) TextInput::PostKey(TextInputKind::Cancel);
        break;
    default: break;
    }
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool hidden = false;
    bool depthStencil = false;  // the window's own buffers carry depth and stencil
    float viewAspect = 0.0f;  // 0: the view fills the window
    bool closeRequested = false;
    bool minimised = false;
    bool focused = true;
    bool paused = false;
    // Differs from 0 and 1, the two values Present asks for, so the first frame sets the interval.
    int swapInterval = -2;  // unknown until the first Present
    // Negative until a frame has been presented, which spares the first one the frame-rate wait.
    double lastPresent = -1.0;
    std::unordered_map<SDL_FingerID, int> fingers;  // system finger id -> our small id

    // The order matters: the context goes before the window it belongs to, and the video subsystem
    // last. With neither handle set the subsystem is left alone, because Open has then already
    // quit it.
    ~Impl() {
        if (context) {
            // A context still current is only marked for deletion; release it first.
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int FingerId(SDL_FingerID finger, bool create) {
        if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
        // PumpEvents passes `create` only for a finger going down. Motion or release of an unknown
        // finger gives -1, and the event is dropped.
        if (!create) return -1;
        // With ids 0 and 2 held down, the search stops at 1.
        int id = 0;
        // The lowest free id, so a lone finger is always 0 like on phones.
        while (std::any_of(fingers.begin(), fingers.end(), [&](auto& f) { return f.second == id; })) ++id;
        fingers[finger] = id;
        return id;
    }

    // System coordinates (origin top-left, window units) to ours (origin bottom-left, view pixels):
    // the same transform the frame is shown through, so a touch lands on what is drawn under it.
    Vector2 ToPixels(float x, float y) const {
        int w = 1, h = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        float sx = w > 0 ? static_cast<float>(dw) / w : 1.0f;
        float sy = h > 0 ? static_cast<float>(dh) / h : 1.0f;
        return Screen::DrawableToView({x * sx, static_cast<float>(dh) - y * sy});
    }

    void SetPaused(bool value) {
        // Several system events can report one change, such as minimised followed by hidden; the
        // first one posts and the rest stop here.
        if (paused == value) return;
        paused = value;
        AppEvents::Post(AppEventKind::Pause, value);
    }
    void SetFocused(bool value) {
        if (focused == value) return;
        focused = value;
        AppEvents::Post(AppEventKind::Focus, value);
    }
    void RequestClose() {
        // Nothing resets closeRequested, so a window posts Quit at most once, and PumpEvents
        // returns false from then on.
        if (closeRequested) return;
        closeRequested = true;
        AppEvents::Post(AppEventKind::Quit, true);
    }

    void UpdateScreen() {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (dw > 0 && dh > 0) Screen::SetDrawableSize(dw, dh, viewAspect);
        float dpi = 0.0f;
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
        Screen::SetDpi(dpi);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

Window::~Window() {
    // This body runs before _impl is destroyed, so the keyboard handler, which calls SDL, is
    // disconnected before the video subsystem closes.
    if (g_current == this) {
        TextInput::SetKeyboardHandler(nullptr);
        g_current = nullptr;
    }
    Screen::ResetToHeadless();
}

Window* Window::Current() { return g_current; }

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (g_current) {
        Log::Error("Window: a window is already open; the game has one");
        return nullptr;
    }
    SDL_SetMainReady();
    // Fingers arrive as fingers only; the input module decides what the primary pointer is.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    LeaveOutUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("Window: no display available ({})", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drawing into memory: good for hidden windows (tests,
    // screenshots), but a window the player should see needs a real display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy")) {
        Log::Warning("Window: no display to show a window on (only the {} video driver)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->gles = options.openGlEs;
    impl->hidden = options.hidden;
    if (options.keepAspect && options.width > 0 && options.height > 0)
        impl->viewAspect = static_cast<float>(options.width) / static_cast<float>(options.height);

    SDL_GL_ResetAttributes();
    if (options.openGlEs) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A shown window gets depth and stencil so the last pass and the overlays can draw straight into
    // it; a hidden one is never shown, the renderer keeps the frame in its own framebuffers.
    auto askDepthStencil = [](bool want) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, want ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, want ? 8 : 0);
    };
    askDepthStencil(!options.hidden);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int width = std::max(1, options.width), height = std::max(1, options.height);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
    if (!impl->window && !options.hidden) {
        askDepthStencil(false);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
    }
    if (!impl->window) {
        Log::Warning("Window: could not create a {}x{} window ({})", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        Log::Warning("Window: no {} context ({})", options.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                     SDL_GetError());
        return nullptr;  // Impl's destructor closes the window and the video subsystem
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    int depthBits = 0, stencilBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
    impl->depthStencil = !options.hidden && depthBits >= 24 && stencilBits >= 8;
    Application::gpuContextCreated = true;
    impl->focused = !options.hidden;
    impl->UpdateScreen();

    // SDL starts with text input on; it should follow the focused input field instead, so typed keys
    // only become text while one is editing.
    TextInput::SetKeyboardHandler([](bool shown) { shown ? SDL_StartTextInput() : SDL_StopTextInput(); });
    TextInput::KeyboardRequested() ? SDL_StartTextInput() : SDL_StopTextInput();

    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    g_current = window.get();
    Log::Info("Window: {}x{} pixels, {} through the {} video driver", window->Width(), window->Height(),
              options.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetCurrentVideoDriver());
    return window;
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    // Never below 1, even while the surface reports 0, so callers can divide by it.
    return std::max(1, w);
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return std::max(1, h);
}

bool Window::IsGlEs() const { return _impl->gles; }
bool Window::IsHidden() const { return _impl->hidden; }
bool Window::HasDepthStencil() const { return _impl->depthStencil; }

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(_impl->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Window: fullscreen switch failed ({})", SDL_GetError());
    // Refreshes Screen at once, without waiting for a size event to arrive through PumpEvents.
    _impl->UpdateScreen();
}

bool Window::IsMinimised() const { return _impl->minimised; }
bool Window::HasFocus() const { return _impl->focused; }
bool Window::CloseRequested() const { return _impl->closeRequested; }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(_impl->window, _impl->context); }

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(_impl->window, std::max(1, width), std::max(1, height));
    // A hidden window gets no size event from the window system; the view follows the new size now.
    _impl->UpdateScreen();
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _impl->RequestClose();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _impl->SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _impl->SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                // A window opened hidden on purpose does not count as minimised; otherwise the app
                // would pause and Present would sleep in each frame.
                if (!_impl->hidden) {
                    _impl->minimised = true;
                    _impl->SetPaused(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                _impl->minimised = false;
                _impl->SetPaused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _impl->SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _impl->SetFocused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                _impl->UpdateScreen();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                _impl->RequestClose();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            // Tested before the editing keys so that Alt+Enter does not also submit the field. The
            // repeat test stops a held key from switching back and forth; a repeated Alt+Enter
            // moves on to PostEditingKey, which ignores it.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
                break;
            }
            // Without a keyboard request these keys are dropped, so the queue holds no stray
            // Backspace when a field next gains focus.
            if (TextInput::KeyboardRequested()) PostEditingKey(e.key.keysym.sym, e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            // Input methods may still deliver a last commit after the field let go.
            if (TextInput::KeyboardRequested() && e.text.text[0] != '\0') TextInput::PostText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes from touches are skipped, since the finger cases below
            // already post the same contact.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            // Buttons other than left, right and middle have no id in PointerEvent.
            if (button < 0) break;
            PointerEvents::Post({PointerSource::Mouse, button,
                                 e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                 _impl->ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerEvents::Post({PointerSource::Mouse, 0, PointerPhase::Move,
                                 _impl->ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, while ToPixels expects window
            // units: 0.5 across a 540-unit window becomes 270.
            int w = 1, h = 1;
            SDL_GetWindowSize(_impl->window, &w, &h);
            Vector2 at = _impl->ToPixels(e.tfinger.x * w, e.tfinger.y * h);
            int id = _impl->FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            PointerEvents::Post({PointerSource::Touch, id, phase, at});
            // Forgotten only after the Up is posted, so the release carries the finger's id and
            // the next finger can reuse it.
            if (phase == PointerPhase::Up) _impl->fingers.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
        }
    }
    // A close request does not cut the loop short; events queued behind it are still handled
    // before this returns false.
    return !_impl->closeRequested;
}

void Window::Present() {
    int target = Time::targetFrameRate;
    // With a target rate the sleep below sets the pace, so waiting for the display is switched
    // off. Without one, the swap waits for the display's refresh.
    int interval = target > 0 ? 0 : 1;
    if (interval != _impl->swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        _impl->swapInterval = interval;
    }
    SDL_GL_SwapWindow(_impl->window);
    double now = PlatformClock::Seconds();
    if (target > 0 && _impl->lastPresent >= 0.0) {
        // At a target of 60 a frame is due 16.7 ms after the last. If the swap ends 10 ms in, the
        // thread sleeps the remaining 6.7 ms.
        double due = _impl->lastPresent + 1.0 / target;
        if (due > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
            // Recording the due time instead of the actual wake-up keeps small oversleeps from
            // adding up. A late frame skips this and records the real time, so later frames do not
            // rush to catch up.
            now = due;
        }
    }
    // Holds a minimised loop to about 62 turns a second even if the swap returns at once.
    if (_impl->minimised) std::this_thread::sleep_for(std::chrono::milliseconds(16));  // nothing to show
    _impl->lastPresent = now;
}

}  // namespace engine
