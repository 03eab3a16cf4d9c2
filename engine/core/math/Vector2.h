/*
 * Supplies 2-D float arithmetic as a small value type whose operators return new vectors.
 * Length-based helpers build on the squared length and take a square root only where the true
 * length is needed. Angles come from the cross and dot products, and the clamped interpolation
 * forwards to the unclamped one.
 */
#pragma once
// A 2-D vector or point (screen, UI and joystick space: x right, y up).

#include "engine/core/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Only declared here, because the struct is still incomplete inside its own body; the values
    // follow below it.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Approximate, as game code expects: the difference's squared length is below 1e-10.
    constexpr bool operator==(const Vector2& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    // Shares the tolerance of ==, so equality is not transitive: x values 0, 8e-6 and 1.6e-5 match
    // neighbour to neighbour, yet the two ends differ.
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    // Zero (not NaN) for vectors too short to have a direction.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : zero;
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside [0, 1] extrapolates: from (0, 0) to (4, 2), t = 1.5 gives (6, 3).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Degrees in [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // Both atan2 arguments scale with the two lengths, so the inputs need not be unit vectors:
        // (1, 0) to (0, 2) gives atan2(2, 0), 90 degrees.
        return Mathf::Atan2(Mathf::Abs(from.x * to.y - from.y * to.x), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Positive counter-clockwise (right to up is +90).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
        Vector2 d = target - current;
        float sqr = d.SqrMagnitude();
        // Squaring drops the sign, so a negative maxDelta must be ruled out first or -5 at
        // distance 3 would snap to target instead of backing away. The zero test also keeps the
        // division below from 0 / 0.
        if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
        // From (0, 0) toward (3, 4) with maxDelta 2: d / 5 * 2 = (1.2, 1.6).
        return current + d / Mathf::Sqrt(sqr) * maxDelta;
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // (3, 4) limited to 1 is scaled by 1 / 5 to (0.6, 0.8). A zero vector fails the test and
        // is never divided by.
        return sqr > maxLength * maxLength ? v * (maxLength / Mathf::Sqrt(sqr)) : v;
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
};

constexpr Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
