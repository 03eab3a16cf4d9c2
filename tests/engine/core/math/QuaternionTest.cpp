/*
 * Fixes the rotation conventions of Quaternion and its behaviour on awkward input. Euler angles
 * are applied as Z, X, Y and read back into 0 up to 360, with separate tests for the poles, where
 * the triple is not unique. Further tests cover axis-angle, look and from-to rotations,
 * interpolation and inverses. Since q and -q are the same rotation, results are mostly judged by
 * what they do to vectors or by the angle between them, not by components.
 */
#include "MathTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/math/Quaternion.h"

#include <gtest/gtest.h>

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::kForward;
using mathtest::kRight;
using mathtest::kUp;
using mathtest::Near;
using mathtest::NearAngles;

namespace {
// Yields the same rotation with opposite components, to show that the sign makes no difference.
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Two rotations agree when they move every basis vector to the same place.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f) {
    for (const Vector3& v : {kRight, kUp, kForward}) {
        if (!Near(a * v, b * v, tolerance))
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b) << " differ on "
                   << ::testing::PrintToString(v);
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, v, expected;
    };
    // In {90, 90, 0}, X first takes forward to down and Y then leaves down alone. With Y first,
    // forward would go to right and X would leave it there.
    for (auto c : {
             Case{{0, 90, 0}, kForward, kRight},
             Case{{90, 0, 0}, kForward, Vector3::down},
             Case{{0, 0, 90}, kRight, kUp},
             Case{{0, -90, 0}, kForward, Vector3::left},
             // These three tell the order apart: any other order gives a different answer.
             Case{{90, 90, 0}, kForward, Vector3::down},
             Case{{0, 90, 90}, kUp, kForward},
             Case{{90, 0, 90}, kRight, kForward},
         }) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected, 1e-5f))
            << ::testing::PrintToString(c.euler);
    }
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, kUp) * kForward, kRight, 1e-6f));
    // The axis gives only a direction, so its length of 7 must not change the turn.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, kUp * 7) * kForward, kRight, 1e-6f));
    // A zero axis has no direction to turn about.
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
    };
    // Pitch stays within 90 degrees of level in these cases, so reading back gives the same triple
    // and not an equivalent one.
    for (auto c : {Case{{0, 0, 0}}, Case{{10, 20, 30}}, Case{{45, 0, 0}}, Case{{0, 270, 0}},
                   Case{{350, 10, 200}}, Case{{300, 359, 1}}, Case{{89, 45, 30}}, Case{{271, 180, 90}},
                   Case{{30, 0.5f, 359.5f}}, Case{{0, 0, 180}}, Case{{5, 355, 355}}, Case{{60, 120, 240}}}) {
        Vector3 back = Quaternion::Euler(c.euler).EulerAngles();
        EXPECT_TRUE(NearAngles(back, c.euler, 2e-3f));
    }
    // A sweep over the whole range away from the poles.
    for (float x = -85; x <= 85; x += 17)
        for (float y = 0; y < 360; y += 29)
            for (float z = 0; z < 360; z += 31) {
                // Pitch -85 goes in as 275, the form in which it is expected back.
                Vector3 e{Mathf::Repeat(x, 360), y, z};
                Vector3 back = Quaternion::Euler(e).EulerAngles();
                // ASSERT ends the sweep at the first bad triple instead of reporting up to 1716 of
                // them.
                ASSERT_TRUE(NearAngles(back, e, 5e-3f));
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(back[i], 0.0f);
                    ASSERT_LT(back[i], 360.0f);
                }
            }
}

TEST(Quaternion, EulerAnglesNormaliseIntoRange) {
    struct Case {
        Vector3 in, read;
    };
    // Pitch p beyond 90 reads as 180 - p, with yaw and roll turned by 180: 120 becomes 60, and
    // -100 becomes 280 with yaw 30 + 180 = 210.
    for (auto c : {Case{{-10, -90, -370}, {350, 270, 350}}, Case{{0, 720, 0}, {0, 0, 0}},
                   // Pitch past 90 reads back as the equivalent rotation with pitch in range.
                   Case{{120, 0, 0}, {60, 180, 180}}, Case{{-100, 30, 0}, {280, 210, 180}}}) {
        Vector3 read = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(NearAngles(read, c.read, 2e-3f)) << ::testing::PrintToString(c.in);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        // Guards the table itself: the angles read back must still describe the rotation that went
        // in.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(read), Quaternion::Euler(c.in)));
    }
}

TEST(Quaternion, UnturnedAxesReadExactlyZero) {
    // Per-angle blends toward 0 must not see 359.99998 and go the long way round.
    for (Vector3 e :
         {Vector3{0, 0, 0}, Vector3{30, 0, 0}, Vector3{0, 200, 0}, Vector3{0, 0, 45}, Vector3{300, 0, 0}}) {
        Vector3 read = Quaternion::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i)
            if (e[i] == 0) {
                // Exact equality on purpose, because NearAngles would accept 359.99998 as 0.
                EXPECT_EQ(read[i], 0.0f) << ::testing::PrintToString(e) << " axis " << i;
            }
    }
    // A residual turn at float-noise level reads 0, not 359.99997.
    EXPECT_EQ(Quaternion::Euler(0, -4e-5f, 0).EulerAngles().y, 0.0f);
}

TEST(Quaternion, EulerAnglesAtThePoles) {
    // At pitch +-90 yaw and roll turn about the same line; roll reads 0 and yaw takes the whole turn.
    struct Case {
        Vector3 in, read;
    };
    // Looking down at 90 the roll counts against the yaw, 30 - 20 = 10; at 270 it adds, 30 + 20 =
    // 50.
    for (auto c : {Case{{90, 30, 20}, {90, 10, 0}}, Case{{270, 30, 20}, {270, 50, 0}},
                   Case{{90, 0, 0}, {90, 0, 0}}, Case{{-90, 200, 0}, {270, 200, 0}}}) {
        Vector3 read = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(NearAngles(read, c.read, 1e-2f)) << ::testing::PrintToString(c.in);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(read), Quaternion::Euler(c.in), 1e-3f));
    }
    // Just off the pole the angles are still recovered, if less precisely.
    for (float pitch : {89.9f, 89.5f, 270.1f}) {
        Vector3 e{pitch, 40, 25};
        EXPECT_TRUE(NearAngles(Quaternion::Euler(e).EulerAngles(), e, 0.05f)) << pitch;
    }
}

TEST(Quaternion, AngleAxisRoundTrip) {
    float degrees;
    Vector3 axis;
    // Both variables are outputs, filled by this call before they are read.
    Quaternion::AngleAxis(70, {1, 2, 3}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3{1, 2, 3}.Normalized()));
    Quaternion::identity.ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // With no turn any axis would be true, so right is the fixed answer.
    EXPECT_TRUE(Near(axis, kRight));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward need be neither unit length nor perpendicular to up, as (1, 1, 0) and (0, 0, 5)
    // show.
    for (auto c : {Case{kForward, kUp}, Case{kRight, kUp}, Case{{1, 1, 0}, kUp}, Case{{-3, 0.5f, -2}, kUp},
                   Case{Vector3::down, kForward}, Case{{0, 0, 5}, {1, 1, 0}}}) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(Near(q * kForward, f)) << ::testing::PrintToString(c.forward);
        EXPECT_TRUE(Near(q * kRight, Vector3::Cross(c.up, f).Normalized()));
        // Up can only be kept approximately when forward is tilted: for (1, 1, 0) the new up leans
        // back and its dot with up is about 0.71.
        EXPECT_GT(Vector3::Dot(q * kUp, c.up), 0.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(kForward), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(kRight), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    engine::LogCapture log;
    // A zero forward gives no direction, so the result is identity plus a logged warning.
    Quaternion zero = Quaternion::LookRotation(Vector3::zero, kUp);
    EXPECT_EQ(zero, Quaternion::identity);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Look rotation viewing vector is zero"));

    // Forward along up: no plane to keep up in; still a rotation onto forward, and no warning.
    log.Clear();
    Quaternion vertical = Quaternion::LookRotation(kUp, kUp);
    EXPECT_TRUE(Near(vertical * kForward, kUp));
    // The dot of a quaternion with itself is its squared length, so this checks that the fallback
    // is still a unit rotation.
    EXPECT_NEAR(Quaternion::Dot(vertical, vertical), 1.0f, 1e-5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(Quaternion, FromToRotationTakesUpToTheNormal) {
    // For down, the cross product with up is zero and names no axis, so one has to be chosen. The
    // 1e-4 neighbours approach that case and the no-turn case, where precision is lost.
    for (Vector3 n : {kRight, Vector3::down, Vector3{1, 1, 1}, Vector3{0, -1, 1e-4f}, Vector3{1e-4f, 1, 0},
                      kUp, Vector3{0.3f, -0.9f, 0.1f}, Vector3{0, 5, 0}}) {
        Quaternion q = Quaternion::FromToRotation(kUp, n);
        EXPECT_TRUE(Near(q * kUp, n.Normalized(), 2e-5f)) << ::testing::PrintToString(n);
    }
    // The shortest turn: a sideways vector on the turning axis stays where it is.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(kUp, kRight) * kForward, kForward));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, kRight), Quaternion::identity);
}

TEST(Quaternion, AngleBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    Quaternion turned = Quaternion::Euler(10, 20, 30);
    // A turn of 270 is 90 the other way, so the angle never passes 180. For 0.01 degrees the
    // cosine of the half angle rounds to 1 in float, so an arccosine of the dot alone would give 0
    // and miss the tolerance.
    for (auto c : {Case{Quaternion::identity, Quaternion::AngleAxis(30, kUp), 30},
                   Case{Quaternion::identity, Quaternion::AngleAxis(179, kRight), 179},
                   Case{Quaternion::identity, Quaternion::AngleAxis(270, kRight), 90},
                   Case{turned, Negated(turned), 0},
                   Case{turned, turned * Quaternion::AngleAxis(0.01f, kUp), 0.01f}}) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 2e-4f);
    }
    // Equality ignores the overall sign as well.
    EXPECT_EQ(turned, Negated(turned));
    EXPECT_NE(turned, Quaternion::identity);
}

TEST(Quaternion, InterpolationsClampAndTakeTheShortWay) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::AngleAxis(90, kUp);
    struct Case {
        float t, degreesFromA;
    };
    for (auto c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 45}, Case{1, 90}, Case{2, 90}}) {
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, c.t)), c.degreesFromA, 1e-3f) << c.t;
        // Negated(b) is the same goal but has a negative dot with a. Blending without flipping the
        // sign would go the long way, reaching 135 degrees at the middle instead of 45.
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Negated(b), c.t)), c.degreesFromA, 1e-3f)
            << c.t;
        // Lerp can share this table because a normalised linear blend meets the arc at the ends
        // and, by symmetry, at the middle; at other values of t the angles would differ slightly.
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, b, c.t)), c.degreesFromA, 1e-3f) << c.t;
    }
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::AngleAxis(135, kUp)));
    // Nearly equal ends must not divide by a vanishing sine.
    Quaternion close = Quaternion::AngleAxis(1e-4f, kUp);
    Quaternion mid = Quaternion::Slerp(a, close, 0.5f);
    EXPECT_TRUE(Mathf::IsFinite(mid.w));
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
}

TEST(Quaternion, RotateTowardsLimitsTheStep) {
    Quaternion from = Quaternion::identity;
    Quaternion to = Quaternion::AngleAxis(90, kUp);
    struct Case {
        float maxDegrees, angleFromTarget;
    };
    // A step beyond the 90 available stops at the target. A negative step turns away, 90 + 30 =
    // 120, and stops at 180, directly opposite.
    for (auto c : {Case{30, 60}, Case{200, 0}, Case{0, 90}, Case{-30, 120}, Case{-1000, 180}}) {
        EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, c.maxDegrees), to),
                    c.angleFromTarget, 1e-3f)
            << c.maxDegrees;
    }
}

TEST(Quaternion, InverseUndoesAndZeroStaysFinite) {
    Quaternion q = Quaternion::Euler(33, -71, 12);
    EXPECT_EQ(q * q.Inverse(), Quaternion::identity);
    EXPECT_TRUE(Near(q.Inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3}, 1e-5f));
    // Length 2 instead of 1: the product with its inverse must still leave vectors where they are.
    Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    EXPECT_TRUE(SameRotation(scaled * scaled.Inverse(), Quaternion::identity));
    // A zero quaternion has no length to divide by, so normalising falls back to identity.
    EXPECT_EQ((Quaternion{0, 0, 0, 0}.Normalized()), Quaternion::identity);
    // Near also fails on NaN, so this shows that the angles stay finite.
    EXPECT_TRUE(Near(Quaternion{0, 0, 0, 0}.EulerAngles(), Vector3::zero));
}
