#pragma once
// The game's view of pointer input, latched once a frame: stable from one frame's start to the next.
//
// The primary pointer is mouse button 0 or the first finger: GetMouseButton(0) and MousePosition
// follow whichever is down, as on a phone where a touch is also the mouse. The axes "Mouse X" and
// "Mouse Y" are the primary pointer's movement since the previous frame in pixels, times
// PointerAxisScale(). Positions are pixels with the origin at the bottom-left of the screen.
// Screen size and density come from engine::Screen (fixed values when headless).
//
// At most one phase change per pointer is latched per frame: a press and release that arrive
// between the same two frames show as down in one frame and up in the next, so no tap is lost.

#include "engine/core/math/Vector2.h"
#include "engine/platform/PointerEvents.h"

#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;
    static constexpr float kDefaultAxisScale = 0.1f;

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();

    // "Mouse X" and "Mouse Y"; any other name reads 0 and is reported once.
    static float GetAxis(std::string_view name);
    static float PointerAxisScale();
    static void SetPointerAxisScale(float scale);

    // Fingers down this frame (and those lifted this frame, with phase Ended or Canceled).
    static int TouchCount();
    // An index outside [0, TouchCount()) gives a default Touch and an error in the log.
    static Touch GetTouch(int index);
    // Off: only the first finger is seen until it lifts; further fingers are ignored entirely.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Injected input (tests, scripted headless runs) takes the window's path: it is latched at the
    // start of the next frame.
    static void InjectPointerDown(Vector2 position, int button = 0);
    static void InjectPointerMove(Vector2 position);
    static void InjectPointerUp(Vector2 position, int button = 0);
    static void InjectTouch(int fingerId, PointerPhase phase, Vector2 position);

    // Latches everything queued since the last frame. Called by InputSystem::BeginFrame.
    static void BeginFrame();
    // Forgets all pointer state and queued events (a new World starts clean).
    static void Reset();
};

}  // namespace engine
