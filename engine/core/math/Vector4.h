/*
 * Plain value arithmetic on four floats, built on Vector3 and Mathf. The operators treat w like
 * the other components, so the sum of two vectors with w = 1 has w = 2. Length and approximate
 * equality both come down to Dot of a vector with itself, and the compound operators assign back
 * the result of the plain ones.
 */
#pragma once
// A 4-D vector: homogeneous points, matrix columns, shader parameters.

#include "engine/core/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static const Vector4 zero;
    static const Vector4 one;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Under a 4x4 transform, w = 1 lets the translation apply and w = 0 leaves it out, as a
    // direction needs.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    // Approximate, like Vector3.
    constexpr bool operator==(const Vector4& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    // w counts toward the length, so (3, 0, 0, 4) becomes (0.6, 0, 0, 0.8). A length of 1e-5 or
    // less gives zero instead of dividing by almost nothing.
    Vector4 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector4{};
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // t is clamped first, so t = 1.5 gives the same result as t = 1.
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

constexpr Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
