#pragma once
// Process-level flags the game asks about.

namespace engine {

struct Application {
    static inline bool isPlaying = false;     // true while a World runs frames (not in editor-style tools)
    static inline bool isHeadless = true;     // no window, no GL, silent audio
    static inline bool quitRequested = false;
    // A GPU context was created in this process (its driver then owns threads and caches of its own).
    static inline bool gpuContextCreated = false;
    static void Quit() { quitRequested = true; }
};

}  // namespace engine
