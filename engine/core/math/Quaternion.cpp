#include "engine/core/math/Quaternion.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// Below this the pitch's cosine is within float noise of the quaternion (about 0.01 degrees from +-90).
constexpr float kGimbalCosine = 2e-4f;

// Wraps degrees into [0, 360). A reading within float noise below 360 is 0, so that an unturned axis
// never reads 359.99998 (per-angle blends toward 0 would go the long way round).
float WrapDegrees(float degrees) {
    float r = Mathf::Repeat(degrees, 360.0f);
    if (r > 360.0f - 1e-4f) r = 0.0f;
    return r + 0.0f;  // -0 reads as 0
}

// Rotation whose columns are the given orthonormal axes (Shepperd's method: divide by the largest term).
Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float m00 = right.x, m10 = right.y, m20 = right.z;
    float m01 = up.x, m11 = up.y, m21 = up.z;
    float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Norm(const Quaternion& q) {
    return Mathf::Sqrt(Quaternion::Dot(q, q));
}

Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return identity;
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz that isolate each angle:
    // R12 = -sin(pitch); R10, R11 = cos(pitch) * (sin, cos)(roll); R02, R22 = cos(pitch) * (sin, cos)(yaw).
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float cosPitch = Mathf::Sqrt(r10 * r10 + r11 * r11);
    float pitch = Mathf::Atan2(sinPitch, cosPitch);
    float yaw;
    float roll;
    if (cosPitch < kGimbalCosine) {
        // Yaw and roll share an axis here; with roll 0 the first column gives yaw directly.
        float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float r20 = 2.0f * (q.x * q.z - q.w * q.y);
        yaw = Mathf::Atan2(-r20, r00);
        roll = 0.0f;
    } else {
        float r02 = 2.0f * (q.x * q.z + q.w * q.y);
        float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        yaw = Mathf::Atan2(r02, r22);
        roll = Mathf::Atan2(r10, r11);
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    Vector3 v{q.x, q.y, q.z};
    float s = v.Magnitude();
    degrees = 2.0f * Mathf::Atan2(s, q.w) * Mathf::Rad2Deg;
    axis = s > 1e-7f ? v / s : Vector3::right;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        Log::Warning("Look rotation viewing vector is zero");
        return identity;
    }
    Vector3 right = Vector3::Cross(up.Normalized(), f);
    float sqr = right.SqrMagnitude();
    if (sqr < 1e-12f) return FromToRotation(Vector3::forward, f);
    right /= Mathf::Sqrt(sqr);
    return FromAxes(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return identity;
    // Angle from atan2 of the cross and dot products: unlike 1 + dot it keeps its precision near a half turn.
    Vector3 c = Vector3::Cross(a, b);
    float sinAngle = c.Magnitude();
    float d = Vector3::Dot(a, b);
    if (sinAngle < 1e-7f) {
        if (d > 0.0f) return identity;
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    float half = 0.5f * Mathf::Atan2(sinAngle, d);
    Vector3 axis = c / sinAngle * Mathf::Sin(half);
    return {axis.x, axis.y, axis.z, Mathf::Cos(half)};
}

Quaternion Quaternion::Inverse() const {
    float sqr = Dot(*this, *this);
    if (sqr == 0.0f) return identity;
    return {-x / sqr, -y / sqr, -z / sqr, w / sqr};
}

Quaternion Quaternion::Normalized() const {
    float n = Norm(*this);
    if (n < 1e-6f) return identity;
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation conj(a) * b; 2 atan2(|v|, |w|) stays accurate near 0 where 2 acos(w) does not.
    Quaternion r = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    float v = Mathf::Sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * Mathf::Atan2(v, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    Quaternion diff{a.x - end.x, a.y - end.y, a.z - end.z, a.w - end.w};
    Quaternion sum{a.x + end.x, a.y + end.y, a.z + end.z, a.w + end.w};
    // Half-angle between them on the 4-D sphere, accurate at both small and large angles.
    float theta = 2.0f * Mathf::Atan2(Norm(diff), Norm(sum));
    float sinTheta = Mathf::Sin(theta);
    if (sinTheta < 1e-5f) return LerpUnclamped(a, end, t);
    float wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
    float wb = Mathf::Sin(t * theta) / sinTheta;
    return Quaternion{wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
                      wa * a.w + wb * end.w}
        .Normalized();
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    float s = 1.0f - t;
    return Quaternion{s * a.x + t * end.x, s * a.y + t * end.y, s * a.z + t * end.z, s * a.w + t * end.w}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    float t = Mathf::Clamp(maxDegreesDelta / angle, 1.0f - 180.0f / angle, 1.0f);
    if (t >= 1.0f) return to;
    return SlerpUnclamped(from, to, t);
}

}  // namespace engine
