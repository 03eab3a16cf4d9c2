#pragma once
// Curves from 0 to 1 that shape a tween or transition over its time. Pulse rises to 1 at the middle
// and returns to 0, for one-shot pulses that end where they began; BackOut overshoots a little.

namespace engine {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Pulse, BackOut };

struct Easing {
    // t outside 0..1 is clamped.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
