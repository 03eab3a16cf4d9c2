/*
 * Tables of inputs and expected results for the scalar helpers in Mathf, aimed at the edges: ties
 * in rounding, values outside the int range, angles across 0 and 360, zero lengths and equal ends.
 * The SmoothDamp tests instead simulate frames, feeding the returned position and the velocity,
 * which the call updates by reference, into the next call.
 */
#include "engine/core/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <type_traits>

using engine::Mathf;

// Mixed literals must pick the float overload, and int arguments must stay int.
static_assert(Mathf::Clamp(1.5f, 0, 1) == 1.0f);
// Checked at compile time: a result silently turned into float would break the build here.
static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
static_assert(std::is_same_v<decltype(Mathf::Max(2, 3)), int>);

TEST(Mathf, RoundingHalvesGoToEven) {
    struct Case {
        float v;
        int expected;
    };
    // 8388609 is 2^23 + 1, where floats are 1 apart. Rounding by adding 0.5 and flooring would
    // give 8388610 there. For -0.5 a result of -0 also passes, since it compares equal to 0.
    for (auto c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{-3.5f, -4}, Case{0.5f, 0},
                   Case{-0.5f, 0}, Case{1.5f, 2}, Case{2.4999998f, 2}, Case{2.5000002f, 3}, Case{-1.2f, -1},
                   Case{-1.7f, -2}, Case{8388609.0f, 8388609}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.expected) << c.v;
        EXPECT_EQ(Mathf::Round(c.v), static_cast<float>(c.expected)) << c.v;
    }
}

TEST(Mathf, ToIntConversionsSaturate) {
    struct Case {
        float v;
        int round, floor, ceil;
    };
    // Casting a float outside the int range is undefined in C++, so 1e10 and infinity must be
    // caught before the cast; NaN gives 0.
    for (auto c : {Case{-1.5f, -2, -2, -1}, Case{1.5f, 2, 1, 2}, Case{1e10f, INT_MAX, INT_MAX, INT_MAX},
                   Case{-1e10f, INT_MIN, INT_MIN, INT_MIN}, Case{Mathf::Infinity, INT_MAX, INT_MAX, INT_MAX},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.round) << c.v;
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceil) << c.v;
    }
}

TEST(Mathf, SaturatingAddClampsAtTheLimits) {
    struct Case {
        int a, b, expected;
    };
    // INT_MAX + INT_MIN is -1 and fits, so opposite signs need no clamping.
    for (auto c : {Case{1, 2, 3}, Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX},
                   Case{INT_MIN, -1, INT_MIN}, Case{INT_MIN, INT_MIN, INT_MIN}, Case{INT_MAX, INT_MIN, -1},
                   Case{INT_MAX - 5, 5, INT_MAX}, Case{INT_MIN + 5, -5, INT_MIN}}) {
        EXPECT_EQ(Mathf::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
    // Negating INT_MIN would give 2147483648, one more than an int can hold.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // The result lies above -180 and up to 180: a half turn reads +180 from either side, and 0 to
    // 181 becomes -179.
    for (auto c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, -180, 180},
                   Case{0, 540, 180}, Case{30, 30, 0}, Case{-720, 90, 90}, Case{0, 181, -179}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    // Goes 350 + 20 * 0.5. The result is not wrapped back to 0, so callers can see 360 or more.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 3.0f), 370.0f, 1e-4f);  // t is clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The remaining turn is 20, less than the step of 50, so the target itself comes back as 10,
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(Mathf, RepeatAndPingPongStayInRange) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong runs up and back over twice the length: 370 with length 360 is 10 past the turn, so
    // 350. For -1e-8, adding 360 rounds to 360 in float, which would break the rule that the
    // result stays below length.
    for (auto c : {Case{370, 360, 10, 350}, Case{-1, 360, 359, 1}, Case{720, 360, 0, 0}, Case{3, 2, 1, 1},
                   Case{5, 2, 1, 1}, Case{-1, 2, 1, 1}, Case{-1e-8f, 360, 0, 0}}) {
        float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.repeat, 1e-4f) << c.t;
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, c.length);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-4f) << c.t;
    }
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
}

TEST(Mathf, InterpolationClampsAndNeverDividesByZero) {
    struct Case {
        float t, lerp, unclamped, smooth;
    };
    // Smooth at 0.25 is 0.25² * (3 - 2 * 0.25) = 0.15625, times 10 gives 1.5625.
    for (auto c : {Case{-1, 0, -10, 0}, Case{0, 0, 0, 0}, Case{0.25f, 2.5f, 2.5f, 1.5625f},
                   Case{0.5f, 5, 5, 5}, Case{1, 10, 10, 10}, Case{2, 10, 20, 10}}) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, c.t), c.lerp) << c.t;
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, c.t), c.unclamped) << c.t;
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, c.t), c.smooth) << c.t;
    }
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // Equal ends leave a range of 0 to divide by; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 5), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 30), -10.0f);
}

TEST(Mathf, SignAndApproximately) {
    // Zero counts as positive, whichever sign bit it carries.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance grows with the operands: 0.5 apart is equal at a million, while 1e-6 apart is
    // not equal next to 0.
    for (auto c : {Case{1, 1.0000001f, true}, Case{1, 1.00001f, false}, Case{0, 1e-40f, true},
                   Case{0, 1e-6f, false}, Case{1e6f, 1e6f + 0.5f, true}, Case{1e6f, 1e6f + 2, false}}) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
    for (float target : {10.0f, -10.0f}) {
        float x = 0;
        float velocity = target * 20;  // fast enough that the spring alone would overshoot
        for (int frame = 0; frame < 120; ++frame) {
            x = Mathf::SmoothDamp(x, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
            // Multiplying by the target's sign folds both directions onto the same upper limit of
            // 10.
            ASSERT_LE(x * Mathf::Sign(target), 10.0f) << "overshot at frame " << frame;
        }
        EXPECT_NEAR(x, target, 0.05f);
    }
    // Sitting on the target with speed left over stays put, in either direction.
    for (float speed : {50.0f, -50.0f}) {
        float velocity = speed;
        EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f), 10.0f);
        // The leftover speed must be cleared too, or the next call would carry x off the target.
        EXPECT_EQ(velocity, 0.0f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroTime) {
    float x = 0;
    float velocity = 0;
    for (int frame = 0; frame < 50; ++frame) x = Mathf::SmoothDamp(x, 100, velocity, 0.1f, 5.0f, 0.02f);
    EXPECT_GT(x, 4.0f);
    EXPECT_LE(x, 5.0f + 1e-3f);  // one second at 5 units per second

    // With no time passed, both the position and the caller's velocity must come back untouched.
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 100, velocity, 0.1f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
    // A smooth time of 0 must not end in a division by zero.
    EXPECT_TRUE(Mathf::IsFinite(Mathf::SmoothDamp(2.0f, 100, velocity, 0.0f, Mathf::Infinity, 0.02f)));
}
