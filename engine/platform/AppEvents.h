#pragma once
// The application's lifecycle notices (sent to background, focus, quit), queued by the window
// backend as the system reports them and drained once a frame by the World. Posting is safe from
// any thread: some systems report these from their own.

#include <vector>

namespace engine {

enum class AppEventKind {
    Pause,  // value true: sent to the background; false: back in the foreground
    Focus,  // value true: gained focus; false: lost it
    Quit,   // the app is about to close; value unused
};

struct AppEvent {
    AppEventKind kind;
    bool value;
};

class AppEvents {
  public:
    static void Post(AppEventKind kind, bool value);
    // Everything posted since the last drain, oldest first; the queue is then empty.
    static std::vector<AppEvent> Drain();
};

}  // namespace engine
