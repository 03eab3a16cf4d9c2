/*
 * Checks the vector, box, plane, ray and rectangle maths against values worked out by hand. Most
 * tests loop over a small table of cases and compare with a tolerance, since results carry float
 * rounding; exact comparison is kept for results that must be exact. The tables lean on the edges:
 * zero vectors, opposite directions, factors outside 0 to 1, and points lying right on a border.
 * No state passes from one test to another.
 */
#include "MathTestUtil.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Mathf;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::kForward;
using mathtest::kRight;
using mathtest::kUp;
using mathtest::Near;

// The three basis cases are cyclic shifts of one rule, and swapping the operands flips the sign.
// The last case works the components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
TEST(Vector3, CrossFollowsTheLeftHandedBasis) {
    struct Case {
        Vector3 a, b, expected;
    };
    for (auto c : {Case{kRight, kUp, kForward}, Case{kUp, kForward, kRight}, Case{kForward, kRight, kUp},
                   Case{kUp, kRight, Vector3::back}, Case{{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}}) {
        EXPECT_TRUE(Near(Vector3::Cross(c.a, c.b), c.expected));
    }
}

TEST(Vector3, AngleIsZeroForZeroVectorsAndAccurateWhenSmall) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // The last case is an angle of 1e-4 radians. Its cosine is about 1 - 5e-9, which a float
    // rounds to 1, so an arc cosine of a float dot product would return 0 and miss the tolerance
    // of about 1.6e-5.
    for (auto c :
         {Case{kForward, kRight, 90}, Case{kForward, Vector3::back, 180}, Case{kForward, kForward * 5, 0},
          Case{Vector3::zero, kForward, 0}, Case{kForward, Vector3::zero, 0}, Case{{1, 1, 0}, {3, 0, 0}, 45},
          Case{{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f}}) {
        float angle = Vector3::Angle(c.from, c.to);
        EXPECT_TRUE(Mathf::IsFinite(angle));
        EXPECT_NEAR(angle, c.degrees, c.degrees * 1e-3f + 1e-5f);
    }
}

TEST(Vector3, SignedAngleIsClockwiseSeenFromTheAxisTip) {
    struct Case {
        Vector3 from, to, axis;
        float degrees;
    };
    // Turning the axis over flips the sign, as the up and down cases show. Exactly opposite
    // vectors have no turning sense of their own; the expected result is +180.
    for (auto c : {Case{kForward, kRight, kUp, 90}, Case{kForward, Vector3::left, kUp, -90},
                   Case{kRight, kForward, kUp, -90}, Case{kForward, kRight, Vector3::down, -90},
                   Case{kUp, kForward, kRight, 90}, Case{kForward, Vector3::back, kUp, 180}}) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-4f);
    }
    // In 2D the positive sense is counterclockwise, from right to up.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
}

TEST(Vector3, NormalizedNeverMakesNaN) {
    struct Case {
        Vector3 v, expected;
    };
    // A vector of length 1e-6 counts as zero: it normalizes to the zero vector and is not scaled
    // up to length 1. Both the copying and the in-place form must agree on this.
    for (auto c : {Case{Vector3::zero, Vector3::zero}, Case{{1e-6f, 0, 0}, Vector3::zero},
                   Case{{0, 3, 4}, {0, 0.6f, 0.8f}}, Case{{-2, 0, 0}, Vector3::left}}) {
        EXPECT_TRUE(Near(c.v.Normalized(), c.expected));
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.expected));
    }
    EXPECT_EQ(Vector2{}.Normalized().SqrMagnitude(), 0.0f);
}

// The limit applies to the sum of the squared differences, not to each component. An offset of
// 9e-6 gives 8.1e-11 and is equal; 1.2e-5 gives 1.44e-10 and is not. The cases place the threshold
// between 8.1e-11 and 1.08e-10.
TEST(Vector3, EqualityUsesTheSquaredDistanceThreshold) {
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1 + 9e-6f, 2, 3}));
    EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1 + 1.2e-5f, 2, 3}));
    EXPECT_TRUE((Vector3{0, 0, 0} == Vector3{5e-6f, 5e-6f, 5e-6f}));   // 7.5e-11 in all
    EXPECT_FALSE((Vector3{0, 0, 0} == Vector3{6e-6f, 6e-6f, 6e-6f}));  // 1.08e-10
}

// One infinite or NaN component is enough to make the whole vector count as not finite.
TEST(Vector3, IndexingAndFiniteness) {
    Vector3 v{1, 2, 3};
    v[1] = 5;
    EXPECT_EQ(v[0] + v[1] + v[2], 9.0f);
    EXPECT_TRUE(engine::IsFinite(v));
    EXPECT_FALSE(engine::IsFinite(Vector3{0, Mathf::Infinity, 0}));
    EXPECT_FALSE(engine::IsFinite(Vector3{std::numeric_limits<float>::quiet_NaN(), 0, 0}));
}

TEST(Vector3, InterpolationsClampT) {
    Vector3 a{0, 0, 0}, b{10, 0, 0};
    struct Case {
        float t, lerpX, unclampedX;
    };
    // Lerp treats t = -1 as 0 and t = 2 as 1, while the unclamped form runs on past both ends to
    // -10 and 20.
    for (auto c : {Case{-1, 0, -10}, Case{0.3f, 3, 3}, Case{2, 10, 20}}) {
        EXPECT_TRUE(Near(Vector3::Lerp(a, b, c.t), {c.lerpX, 0, 0}));
        EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, c.t), {c.unclampedX, 0, 0}));
    }
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const float h = 0.70710678f;
    // Angle and length are blended separately. At t = 1/3 between lengths 1 and 3, the direction
    // has turned 30 degrees of 90 and the length is 1 + 2/3 = 5/3. A zero vector has no direction
    // to turn from, so that case gives half of the other vector.
    for (auto c : {Case{kForward, kRight * 2, 0.5f, Vector3{h, 0, h} * 1.5f},
                   Case{kForward, kRight * 2, 2, kRight * 2}, Case{kForward, kRight * 2, -1, kForward},
                   Case{kForward, kRight * 3, 1.0f / 3, Vector3{0.5f, 0, 0.8660254f} * (5.0f / 3)},
                   Case{Vector3::zero, kRight * 2, 0.5f, kRight}}) {
        EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected, 1e-4f)) << c.t;
    }
    // Opposite directions have no single plane: any perpendicular will do, but the length is kept.
    Vector3 half = Vector3::Slerp(kForward, Vector3::back, 0.5f);
    EXPECT_TRUE(engine::IsFinite(half));
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, kForward), 0.0f, 1e-5f);
}

TEST(Vector3, MoveAndRotateTowardsStopAtTheTarget) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30), {10, 0, 0}));

    // RotateTowards has two separate limits: radians for the turn and magnitude for the change in
    // length. With 45 degrees and 1, a vector of length 1 heading for length 3 gets halfway round
    // and reaches length 2.
    const float quarter = Mathf::PI / 4;
    struct Case {
        Vector3 current, target;
        float radians, magnitude;
        Vector3 expected;
    };
    const float h = 0.70710678f;
    // A negative angle turns away from the target and stops at the direction opposite to it: -10
    // radians from forward ends at left, not somewhere further round.
    for (auto c :
         {Case{kForward, kRight * 3, quarter, 1, Vector3{h, 0, h} * 2},
          Case{kForward, kRight * 3, 10, 10, kRight * 3},
          Case{kForward, kRight, -quarter, 0, Vector3{-h, 0, h}},
          Case{kForward, kRight, -10, 0, Vector3::left}, Case{Vector3::zero, kRight * 3, 1, 1, kRight}}) {
        EXPECT_TRUE(
            Near(Vector3::RotateTowards(c.current, c.target, c.radians, c.magnitude), c.expected, 1e-4f))
            << c.radians;
    }
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v{3, 4, 5};
    // The direction has length 7, which must cancel out: the dot product 28 divided by the squared
    // length 49, times 7, is 4. Projecting onto a zero vector gives zero, where the plain formula
    // would divide by zero.
    EXPECT_TRUE(Near(Vector3::Project(v, kUp * 7), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, kUp * 7), {3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, kUp), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 50), {0, 3, 4}));
}

TEST(Vector3, SmoothDampSettlesOnTheTarget) {
    // Starting fast toward the target, the spring alone would carry it past.
    Vector3 target{3, -4, 12};
    // The target lies 13 units away, so the starting speed is 260 units per second. The 180 frames
    // cover 3 seconds, twelve times the smoothing time of 0.25.
    Vector3 p{0, 0, 0}, velocity = target * 20;
    for (int frame = 0; frame < 180; ++frame) {
        p = Vector3::SmoothDamp(p, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // This dot product turns positive once p lies beyond the target along the line from the
        // origin.
        ASSERT_LE(Vector3::Dot(p - target, target), 1e-4f) << "passed the target at frame " << frame;
    }
    EXPECT_TRUE(Near(p, target, 1e-2f));
    // Already on the target, p has to stay there: a speed of 30 would otherwise carry it 0.5 units
    // in one frame.
    velocity = {0, 0, 30};
    EXPECT_TRUE(
        Near(Vector3::SmoothDamp(target, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f), target));
    // A time step of zero must leave p where it is and finite, although a speed is a distance
    // divided by time.
    Vector3 still = Vector3::SmoothDamp(p, target * 2, velocity, 0.25f, Mathf::Infinity, 0.0f);
    EXPECT_TRUE(engine::IsFinite(still));
    EXPECT_TRUE(Near(still, p));
}

TEST(Bounds, ContainsIntersectsAndGrows) {
    Bounds b({0, 0, 0}, {2, 4, 6});  // the size, not the extents
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(Near(b.Min(), {-1, -2, -3}));
    struct Case {
        Vector3 p;
        bool inside;
        Vector3 closest;
    };
    // Points on the surface count as inside, and the closest point to an inside point is that
    // point itself.
    for (auto c : {Case{{0, 0, 0}, true, {0, 0, 0}}, Case{{1, 2, 3}, true, {1, 2, 3}},
                   Case{{1.01f, 0, 0}, false, {1, 0, 0}}, Case{{5, -5, 0}, false, {1, -2, 0}}}) {
        EXPECT_EQ(b.Contains(c.p), c.inside);
        EXPECT_TRUE(Near(b.ClosestPoint(c.p), c.closest));
    }
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));

    // Encapsulate moves only the sides that need to move, so the minimum stays and the centre
    // shifts.
    b.Encapsulate(Vector3{4, 0, 0});
    EXPECT_TRUE(Near(b.Min(), {-1, -2, -3}));
    EXPECT_TRUE(Near(b.Max(), {4, 2, 3}));
    b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near(b.Max(), {4, 10.5f, 3}));
    // Expand adds to the full size, 1 on each side: (5, 12.5, 6) becomes (7, 14.5, 8).
    b.Expand(2);
    EXPECT_TRUE(Near(b.Size(), {7, 14.5f, 8}));
    b.SetMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(Near(b.center, {1, 1, 1}));
}

TEST(Plane, SidesDistancesAndRaycasts) {
    Plane fromPoints({0, 1, 0}, {0, 1, 1}, {1, 1, 0});  // clockwise seen from above
    EXPECT_TRUE(Near(fromPoints.normal, kUp));
    EXPECT_NEAR(fromPoints.GetDistanceToPoint({5, 3, 5}), 2.0f, 1e-6f);
    EXPECT_FALSE(fromPoints.GetSide({0, 0, 0}));

    Plane ground(kUp * 5, Vector3{0, 0, 0});
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // Distances are in world units whatever the length of the ray's direction: {0, -2, 0} from
    // height 10 gives 10, not 5, and the slanted ray gives 10 * sqrt(2). A plane behind the ray is
    // a miss with a negative distance, and a parallel ray is a miss with 0.
    for (auto c :
         {Case{Ray({0, 10, 0}, {0, -2, 0}), true, 10}, Case{Ray({0, 10, 0}, {0, -1, 1}), true, 14.142136f},
          Case{Ray({0, 10, 0}, kUp), false, -10}, Case{Ray({0, 10, 0}, kRight), false, 0}}) {
        // Starts at a value no case expects, which proves that Raycast writes it on a miss too.
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
    EXPECT_TRUE(Near(Ray({1, 1, 1}, {0, 0, 9}).GetPoint(2), {1, 1, 3}));
}

TEST(Rect, EdgesAndOverlaps) {
    Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so rectangles laid
    // side by side never share a point.
    for (auto c : {Case{{0, 0}, true}, Case{{9.99f, 4.99f}, true}, Case{{10, 2}, false}, Case{{5, 5}, false},
                   Case{{-0.01f, 2}, false}}) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    }
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // shared edge only
    EXPECT_TRUE((r.Center() == Vector2{5, 2.5f}));
    // MinMaxRect takes corners while the braces take position and size: 4 - 1 = 3 wide and 6 - 2 =
    // 4 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
}
