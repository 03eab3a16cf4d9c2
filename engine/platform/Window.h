#pragma once
// The game's one window and its GL context: portrait 540x960 by default, resizable, with a
// fullscreen toggle (F11 or Alt+Enter). It turns the system's events into pointer events, typed text
// (TextInput), app lifecycle notices (AppEvents) and Screen sizes, and opens the system's text input
// only while TextInput's keyboard is asked for. Headless runs simply open no Window.

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Razorline";
    int width = 540;
    int height = 960;
    bool resizable = true;
    // The game's view keeps the shape of width:height whatever shape the window takes (bars fill
    // the rest); off, the view is the whole window.
    bool keepAspect = true;
    bool fullscreen = false;
    // Never shown: the GL context still works, so tests and screenshots render offscreen.
    bool hidden = false;
    // An OpenGL ES 3.0 context (as on phones) instead of desktop OpenGL 3.3 core.
    bool openGlEs = false;
};

class Window {
public:
    // nullptr, with the reason in the log, when there is no display or no suitable GL context.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (can exceed the window size on high-density displays); the game's view
    // inside it is Screen::ViewRect().
    int Width() const;
    int Height() const;
    bool IsGlEs() const;
    bool IsHidden() const;
    // The window's own buffers have depth (24 bits) and stencil (8 bits), so a frame can be drawn
    // straight into them.
    bool HasDepthStencil() const;

    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsMinimised() const;
    bool HasFocus() const;

    // Reads the system's event queue: pointers go to PointerEvents; typed text, and Backspace, Enter
    // and Escape while the keyboard is asked for, to TextInput; focus, minimise and quit to AppEvents;
    // size changes to Screen. Returns false once closing was asked for.
    bool PumpEvents();
    bool CloseRequested() const;

    // Shows the frame. With Time::targetFrameRate above 0 it then waits out the rest of that frame's
    // time (the target is honoured in a window only); otherwise it follows the display's refresh.
    void Present();
    void MakeCurrent();
    // Asks the system for a new window size (in window units); Screen follows the size the window has
    // at once, and again when the system's size change comes back through PumpEvents.
    void SetSize(int width, int height);

    static Window* Current();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
