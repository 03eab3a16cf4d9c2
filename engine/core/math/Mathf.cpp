#include "engine/core/math/Mathf.h"

namespace engine {

float Mathf::Round(float v) {
    if (!std::isfinite(v)) return v;
    // v - floor(v) is exact for every float, so the tie test is exact too.
    float lower = std::floor(v);
    float fraction = v - lower;
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::ToIntSaturated(float integral) {
    if (std::isnan(integral)) return 0;
    // 2^31 is exactly representable; anything at or beyond it does not fit.
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (integral <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (or a hair below 0); both mean the start of the cycle.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// After Lowe, "Critically Damped Ease-In/Ease-Out Smoothing", Game Programming Gems 4: the spring's
// exponential decay is replaced by a cubic approximation that is exact enough for game step sizes.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float originalTarget = target;
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Reaching or passing the real target settles on it (see Vector3::SmoothDamp for why reaching counts).
    if ((originalTarget - current) * (output - originalTarget) >= 0.0f) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace engine
