#pragma once
// Pointer input as the window backend (or a test) reports it: mouse buttons, mouse motion and
// fingers, in pixels with the origin at the bottom-left of the drawable surface. Queued here and
// latched by the input module once a frame, so injected and real input take the same path.

#include "engine/core/math/Vector2.h"

#include <vector>

namespace engine {

enum class PointerSource { Mouse, Touch };
enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerSource source = PointerSource::Mouse;
    // Mouse: the button (0 left, 1 right, 2 middle); motion uses 0. Touch: the finger's id, stable
    // while it stays down.
    int id = 0;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position;
};

class PointerEvents {
public:
    // Safe from any thread.
    static void Post(const PointerEvent& event);
    // Everything posted since the last drain, oldest first.
    static std::vector<PointerEvent> Drain();
};

}  // namespace engine
