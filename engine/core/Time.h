#pragma once
// Frame time, process-wide. The World writes these at the start of every frame; game code reads
// them and may write timeScale and fixedDeltaTime (slow motion changes both). Nothing else reads a
// clock, so tests that step the World with fixed frames get exact, repeatable times.

namespace engine {

struct Time {
    static inline float deltaTime = 0.0f;          // scaled; equals fixedDeltaTime inside fixed steps
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;               // scaled seconds since the World started
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float fixedTime = 0.0f;
    static inline float timeScale = 1.0f;          // 0 stops game time; updates still run with dt 0
    static inline float fixedDeltaTime = 0.02f;    // physics step length in scaled seconds
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // longer real frames are clamped to this
    static inline int frameCount = 0;              // frames begun so far; 0 while the first scene loads
    static inline int targetFrameRate = -1;        // last request wins; honoured by the windowed loop only
    static inline bool inFixedTimeStep = false;

    // Back to the start-of-process values (a new World does this).
    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        targetFrameRate = -1;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
