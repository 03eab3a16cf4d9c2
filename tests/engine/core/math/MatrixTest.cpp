/*
 * Ties Matrix4x4 to the conventions the rest of the math uses. Layout comes first, then TRS is
 * compared with the same steps done by quaternion and vector, and inverses are checked by
 * multiplying back. The projection and view tests push known points through the matrix and compare
 * where they land. A shared set of poses feeds the TRS and inverse tests.
 */
#include "MathTestUtil.h"
#include "engine/core/math/Matrix4x4.h"

#include <gtest/gtest.h>

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
    // An index i in the failure text means row i % 4 of column i / 4, so 14 is row 2 of the
    // translation column.
    for (int i = 0; i < 16; ++i)
        if (Mathf::Abs(a.m[i] - b.m[i]) > tolerance)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    return ::testing::AssertionSuccess();
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// No scale has a zero component, because the inverse test needs these matrices to be invertible.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 7}, {30, 45, 60}, {2, 2, 2}}, {{10, -3, 0}, {350, 120, 15}, {0.5f, 3, 1.25f}},
    {{0, 0, -2}, {89, 0, 0}, {-1, 1, 1}},  // a mirror
};

}  // namespace

TEST(Matrix4x4, ColumnMajorLayout) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_TRUE(Near(t.GetPosition(), {1, 2, 3}));
    t.SetColumn(3, Vector4(Vector3{4, 5, 6}, 1));
    EXPECT_EQ(t.m[14], 6.0f);
    // Row 2 ends in the z of column 3, so the value just written shows up as w.
    EXPECT_EQ(t.GetRow(2).w, 6.0f);
}

TEST(Matrix4x4, TRSMatchesQuaternionAndScale) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
    for (const Pose& pose : kPoses) {
        Quaternion q = Quaternion::Euler(pose.euler);
        Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        for (Vector3 p : points) {
            // Scale first, then rotation, then translation; another order would differ for uneven
            // scales or a nonzero position.
            Vector3 expected = q * Vector3::Scale(p, pose.scale) + pose.position;
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
            // A direction is scaled and turned but not moved, hence no position in the expected
            // value.
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(p, pose.scale), 1e-4f));
        }
        // Composition order: A * B applies B first.
        Matrix4x4 composed =
            Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(pose.scale);
        EXPECT_TRUE(NearMatrix(composed, m));
        // A rotation has determinant 1, so only the scale remains: 0.5 * 3 * 1.25 = 1.875, and -1
        // for the mirror.
        EXPECT_NEAR(m.Determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4, InverseRoundTrips) {
    for (const Pose& pose : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        Matrix4x4 inv = m.Inverse();
        // Both orders are tried, since matrix products do not commute.
        EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity, 1e-5f));
        EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity, 1e-5f));
        Vector3 p{1.5f, -2, 0.25f};
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f));
    }
    // A rotation's inverse is its transpose.
    Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(20, 40, 60));
    EXPECT_TRUE(NearMatrix(r.Inverse(), r.Transpose()));
    // Projective matrices invert too.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(NearMatrix(proj * proj.Inverse(), Matrix4x4::identity, 1e-4f));
}

TEST(Matrix4x4, SingularInverseIsZeroNotNaN) {
    // A y scale of 0 squashes space onto a plane, so the determinant is 0 and no inverse exists.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    Matrix4x4 inv = flat.Inverse();
    for (float v : inv.m) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(Near(flat.MultiplyPoint({0, 0, 0}), {1, 2, 3}));
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
    const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 50;
    Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // At depth d the view reaches d * tanHalf up and aspect times that sideways. At depth 10 with
    // 60 degrees that is 5.77, which must land on 1.
    float tanHalf = Mathf::Tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    for (auto c : {Case{{0, 0, zNear}, {0, 0, -1}}, Case{{0, 0, zFar}, {0, 0, 1}},
                   Case{{0, 10 * tanHalf, 10}, {0, 1, 0}}, Case{{-10 * tanHalf * aspect, 0, 10}, {-1, 0, 0}},
                   Case{{zFar * tanHalf * aspect, -zFar * tanHalf, zFar}, {1, -1, 1}}}) {
        Vector3 ndc = proj.MultiplyPoint(c.view);
        EXPECT_TRUE(Near({ndc.x, ndc.y, 0}, {c.ndc.x, c.ndc.y, 0}, 1e-4f))
            << ::testing::PrintToString(c.view);
        // A 0 in the table means depth is not checked. Those two cases lie at depth 10, whose real
        // value is about 0.92 because perspective depth is not linear.
        if (c.ndc.z != 0) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
        }
        EXPECT_NEAR((proj * Vector4(c.view, 1)).w, c.view.z, 1e-5f);  // w is the view depth
    }
    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // The near plane at 1 maps to -1 and the far plane at 11 to 1.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, 2, 1}), {-1, 1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, -2, 11}), {1, -1, 1}));
}

TEST(Matrix4x4, LookAtIsTheInverseCameraPose) {
    struct Case {
        Vector3 eye, target;
    };
    for (auto c : {Case{{0, 0, 0}, {0, 0, 5}}, Case{{0, 10, -10}, {0, 0, 0}}, Case{{3, 1, 2}, {-1, 4, 7}}}) {
        Matrix4x4 view = Matrix4x4::LookAt(c.eye, c.target, Vector3::up);
        float distance = Vector3::Distance(c.eye, c.target);
        // The target ends up straight ahead on +z at its true distance, 14.14 for the eye at (0,
        // 10, -10).
        EXPECT_TRUE(Near(view.MultiplyPoint(c.target), {0, 0, distance}, 1e-4f));
        EXPECT_TRUE(Near(view.MultiplyPoint(c.eye), Vector3::zero, 1e-4f));
        // This is the camera's own placement in the world; the view matrix has to undo it.
        Matrix4x4 pose = Matrix4x4::TRS(c.eye, Quaternion::LookRotation(c.target - c.eye), Vector3::one);
        EXPECT_TRUE(NearMatrix(view, pose.Inverse(), 1e-4f));
        // World up stays on the upper half of the view.
        EXPECT_GT(view.MultiplyVector(Vector3::up).y, 0.0f);
    }
}
