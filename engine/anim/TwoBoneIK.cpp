/*
 * Bends a two-bone limb so that its end reaches for a target. Solve measures the animated pose,
 * computes where the middle joint must sit, swings the upper bone there and then the lower bone
 * toward the target, and finally blends by weight. It works on world positions and rotations, and
 * is registered with the AnimationSystem while enabled.
 */
#include "engine/anim/TwoBoneIK.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/math/Mathf.h"

#include <cmath>

namespace engine {

void TwoBoneIK::Describe(Fields<TwoBoneIK>& f) {
    f.Field("upper", &TwoBoneIK::upper);
    f.Field("lower", &TwoBoneIK::lower);
    f.Field("end", &TwoBoneIK::end);
    f.Field("target", &TwoBoneIK::target);
    f.Field("hint", &TwoBoneIK::hint);
    f.Field("weight", &TwoBoneIK::weight, 1.0f);
}

void TwoBoneIK::OnEnable() { AnimationSystem::Get().Register(*this); }

void TwoBoneIK::OnDisable() {
    if (auto* s = AnimationSystem::Find()) s->Unregister(*this);
}

void TwoBoneIK::Solve() {
    Transform* a = upper.Get();
    Transform* b = lower.Get();
    Transform* c = end.Get();
    Transform* t = target.Get();
    float w = Mathf::Clamp01(weight);
    if (!a || !b || !c || !t || w <= 0.0f) return;

    // Kept from before the solve, as the starting point for a partial weight.
    Quaternion animatedUpper = a->Rotation(), animatedLower = b->Rotation();
    Vector3 pa = a->Position(), pb = b->Position(), pt = t->Position();
    float lcb = (c->Position() - pb).Magnitude();
    float lab = (pb - pa).Magnitude();
    if (lab < 1e-5f || lcb < 1e-5f) return;
    const float eps = 1e-4f;
    // Keeps the reach within what a triangle of these bones allows, and above zero for the
    // division below. Two bones of length 1 with a target 5 away give 1.9999, an almost straight
    // limb.
    float lat = Mathf::Clamp((pt - pa).Magnitude(), std::max(eps, std::abs(lab - lcb) + eps), lab + lcb - eps);

    // The elbow's angle off the shoulder-to-target line, by the law of cosines; it bends toward the hint
    // (or the way it already bends).
    float cosA = Mathf::Clamp((lab * lab + lat * lat - lcb * lcb) / (2 * lab * lat), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    Vector3 toTarget = (pt - pa).Normalized();
    // A unit vector has squared length 1, so a smaller result means the target sits on the
    // shoulder and gives no direction.
    if (toTarget.SqrMagnitude() < 0.5f) return;
    Vector3 bend = hint ? hint->Position() - pa : pb - pa;
    // Removes the part of the bend along the target line, leaving the sideways direction. If
    // nothing is left, as with a straight limb, a cross product supplies one; the second axis
    // covers a target line parallel to the first.
    Vector3 perp = bend - toTarget * Vector3::Dot(bend, toTarget);
    if (perp.SqrMagnitude() < 1e-10f) perp = Vector3::Cross(toTarget, Vector3::right);
    if (perp.SqrMagnitude() < 1e-10f) perp = Vector3::Cross(toTarget, Vector3::forward);
    perp = perp.Normalized();
    // With both bones and the reach at length 1, cosA is 0.5 and sinA about 0.866: the elbow sits
    // halfway along the line and 0.866 to the side.
    Vector3 elbow = pa + (toTarget * cosA + perp * sinA) * lab;

    a->SetRotation(Quaternion::FromToRotation(pb - pa, elbow - pa) * a->Rotation());
    // Read again because turning the upper bone has carried the lower joints along.
    Vector3 hand = c->Position(), knee = b->Position();
    b->SetRotation(Quaternion::FromToRotation(hand - knee, pt - knee) * b->Rotation());

    if (w < 1.0f) {
        a->SetRotation(Quaternion::Slerp(animatedUpper, a->Rotation(), w));
        b->SetRotation(Quaternion::Slerp(animatedLower, b->Rotation(), w));
    }
}

}  // namespace engine
