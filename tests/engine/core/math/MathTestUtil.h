/*
 * Gives the math tests a shared way to compare and print engine values. The PrintTo overloads let
 * GoogleTest show vectors, quaternions and colors as numbers, and Near and NearAngles use them to
 * build a failure message with both values and the tolerance.
 */
#pragma once
// Readable failure output and tolerant comparisons for the math tests.

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to stay in the
// namespace of the types they print.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace mathtest {

inline constexpr engine::Vector3 kForward = engine::Vector3::forward;
inline constexpr engine::Vector3 kRight = engine::Vector3::right;
inline constexpr engine::Vector3 kUp = engine::Vector3::up;

// Measures the length of the difference, not each component. A NaN makes the comparison false and
// therefore fails the check.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-5f) {
    if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual) << ", expected "
                                         << ::testing::PrintToString(expected) << " within " << tolerance;
}

// Compares angles in degrees modulo 360, so 359.9999 and 0 agree.
inline ::testing::AssertionResult NearAngles(const engine::Vector3& actual, const engine::Vector3& expected,
                                             float toleranceDegrees) {
    // The axes are judged one by one, so 350 matches -10, but (120, 0, 0) and (60, 180, 180) do
    // not match although they are the same rotation.
    for (int i = 0; i < 3; ++i) {
        if (engine::Mathf::Abs(engine::Mathf::DeltaAngle(actual[i], expected[i])) > toleranceDegrees)
            return ::testing::AssertionFailure()
                   << "got " << ::testing::PrintToString(actual) << ", expected "
                   << ::testing::PrintToString(expected) << " within " << toleranceDegrees << " degrees";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mathtest
