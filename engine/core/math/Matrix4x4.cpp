/*
 * Builds 4x4 transforms and inverts them, with elements addressed as (row, column) and translation
 * kept in the last column, so a product applies its right-hand factor first. Determinant and
 * Inverse share one set of 2x2 minors. TRS and LookAt are composed from the simpler builders, and
 * the two projections look along positive z and map depth to -1..1.
 */
#include "engine/core/math/Matrix4x4.h"

namespace engine {

namespace {

// The 2x2 minors of the top two rows (s) and bottom two rows (c) that both the determinant and the
// adjugate are built from (Laplace expansion by complementary minors, as in Eberly, "The Laplace
// Expansion Theorem: Computing the Determinants and Inverses of Matrices").
struct Minors {
    // Both arrays list column pairs in the order 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i]
    // cover complementary columns. Inverse depends on this order.
    float s[6];
    float c[6];
    float det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n;
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // For a diagonal of 2, 3, 4, 5 only s[0] = 6 and c[5] = 20 are nonzero, giving 120.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}

}  // namespace

float Matrix4x4::Determinant() const {
    return ComputeMinors(*this).det;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Matrix4x4& a = *this;
    Minors n = ComputeMinors(a);
    // A singular matrix has no inverse; callers get the zero matrix instead of infinities.
    if (n.det == 0.0f) return zero;
    float k = 1.0f / n.det;
    // A tiny nonzero determinant can still overflow the reciprocal: 1e-39 would need 1e39, beyond
    // float range. A NaN determinant is caught here too.
    if (!Mathf::IsFinite(k)) return zero;
    const float* s = n.s;
    const float* c = n.c;
    Matrix4x4 r;
    // Each entry is a cofactor, already transposed, times 1/det. Result columns 0 and 1 use the
    // bottom-row minors c, columns 2 and 3 the top-row minors s. With the diagonal 2, 3, 4, 5,
    // this entry is 3 * 20 / 120 = 0.5.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

// Expects a unit quaternion; nothing is normalised here, and another length would not give a pure
// rotation. For 90 degrees about z, zz and wz are both 0.5, so the first column becomes (0, 1, 0)
// and x turns onto y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r = identity;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    // Scaling the columns equals Rotate(rot) * Scale(scale) without a full multiply. Points are
    // therefore scaled first, then rotated, then moved by pos.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // Sharing LookRotation keeps its handling of a zero or vertical view direction.
    Quaternion camera = Quaternion::LookRotation(target - eye, up);
    // This is the inverse of the camera's own placement: the eye moves to the origin first, then
    // the camera's rotation is undone. Swapping the factors would rotate about the world origin
    // instead of the eye.
    return Rotate(camera.Inverse()) * Translate(-eye);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a
    // larger value and so a bigger image.
    float f = 1.0f / Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // After the divide by w, zNear lands on -1 and zFar on 1. With planes 1 and 3 the terms are 2
    // and -3: z = 1 gives -1, and z = 3 gives (6 - 3) / 3 = 1. The planes must differ.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies z into w, so the later divide shrinks distant points.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity;
    // Each axis is scaled to length 2 and then shifted to centre on 0. With left 0 and right 10
    // the terms are 0.2 and -1, taking 0 to -1 and 10 to 1. Opposite bounds must differ, or the
    // division is by zero.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

}  // namespace engine
