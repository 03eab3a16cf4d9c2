#pragma once
// A rotation as a unit quaternion (Hamilton product, x y z vector part, w scalar part).
// Left-handed frame, degrees at the API: AngleAxis(90, up) * forward == right. Euler angles apply z (roll
// about forward), then x (pitch about right), then y (yaw about up), and read back in [0, 360).

#include "engine/core/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion identity;

    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The inverse of Euler, each angle in [0, 360). Pitch beyond +-90 reads back as the equivalent
    // (180 - pitch, yaw + 180, roll + 180). Within about 0.01 degrees of pitch +-90 yaw and roll turn about
    // the same line and cannot be told apart: roll reads 0 and yaw carries the whole turn.
    Vector3 EulerAngles() const;

    // The axis need not be unit length; a zero axis gives identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Angle in [0, 360]; the identity gives angle 0 about right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // Rotation whose forward is `forward` and whose up lies in the plane of forward and `up`. With
    // `up` parallel to forward the shortest turn from forward is used. A zero forward gives identity and
    // a warning.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Shortest rotation taking the direction of `from` to that of `to`; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Conjugate over squared norm, so it inverts non-unit quaternions too.
    Quaternion Inverse() const;
    // Identity (not NaN) for a zero quaternion.
    Quaternion Normalized() const;

    // a * b applies b first, then a.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vector3 operator*(const Vector3& v) const {
        // v + 2w(q x v) + 2 q x (q x v), with q the vector part.
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Same rotation: q and -q compare equal. Within about 0.16 degrees.
    constexpr bool operator==(const Quaternion& o) const {
        float d = Dot(*this, o);
        return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
    }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees in [0, 180] between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Interpolations take the shorter way round and return unit quaternions.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegreesDelta (negative turns away, up to the opposite rotation).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
