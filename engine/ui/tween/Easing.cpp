/*
 * Maps linear progress to a curve value, treating non-finite input as 0 and clamping the rest to
 * 0..1 first.
 */
#include "engine/ui/tween/Easing.h"

#include "engine/core/math/Mathf.h"

namespace engine {

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::IsFinite(t) ? Mathf::Clamp01(t) : 0.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseIn: return t * t;
    case Ease::EaseOut: return t * (2.0f - t);
    case Ease::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::Pulse: return Mathf::Sin(t * Mathf::PI);
    case Ease::BackOut: {
        constexpr float k = 1.70158f;  // the usual overshoot of about ten per cent
        float u = t - 1.0f;
        // Starts at 0 and ends at 1, passing 1 on the way: t = 0.5 gives about 1.088.
        return 1.0f + u * u * ((k + 1.0f) * u + k);
    }
    }
    return t;
}

}  // namespace engine
