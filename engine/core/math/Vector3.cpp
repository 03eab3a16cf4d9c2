#include "engine/core/math/Vector3.h"

namespace engine {

namespace {

// Below this length a vector has no usable direction (the same bound Normalized uses).
constexpr float kMinLength = 1e-5f;

Vector3 AnyPerpendicular(const Vector3& unit) {
    Vector3 p = Vector3::Cross(unit, Vector3::right);
    if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(unit, Vector3::up);
    return p / p.Magnitude();
}

float AngleBetweenUnits(const Vector3& a, const Vector3& b) {
    return Mathf::Atan2(Vector3::Cross(a, b).Magnitude(), Vector3::Dot(a, b));
}

// Unit vector `from` turned by `radians` toward unit vector `to`, within their common plane.
// Parallel or opposite inputs have no common plane; any plane through `from` is as good.
Vector3 TurnToward(const Vector3& from, const Vector3& to, float radians) {
    Vector3 perpendicular = to - from * Vector3::Dot(from, to);
    float sqr = perpendicular.SqrMagnitude();
    perpendicular = sqr < 1e-12f ? AnyPerpendicular(from) : perpendicular / Mathf::Sqrt(sqr);
    return from * Mathf::Cos(radians) + perpendicular * Mathf::Sin(radians);
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float ma = a.Magnitude();
    float mb = b.Magnitude();
    if (ma < kMinLength || mb < kMinLength) return LerpUnclamped(a, b, t);
    Vector3 da = a / ma;
    Vector3 db = b / mb;
    Vector3 direction = TurnToward(da, db, AngleBetweenUnits(da, db) * t);
    return direction * (ma + (mb - ma) * t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sqr = d.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float mc = current.Magnitude();
    float mt = target.Magnitude();
    if (mc < kMinLength || mt < kMinLength) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dc = current / mc;
    Vector3 dt = target / mt;
    float angle = AngleBetweenUnits(dc, dt);
    // Turning away stops at the opposite direction, so the remaining angle never exceeds PI.
    float turn = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    Vector3 direction = turn >= angle ? dt : TurnToward(dc, dt, turn);
    return direction * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

// The vector form of Mathf::SmoothDamp: the speed limit applies to the length of the change.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sqr = change.SqrMagnitude();
    if (sqr > maxChange * maxChange) change = change * (maxChange / Mathf::Sqrt(sqr));
    Vector3 limitedTarget = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;
    // Reaching or passing the real target settles on it. Reaching counts too: from a current equal to the
    // target there is no direction left to tell a later pass by, and the velocity would carry it through.
    if (Dot(target - current, output - target) >= 0.0f) {
        output = target;
        velocity = zero;
    }
    return output;
}

}  // namespace engine
