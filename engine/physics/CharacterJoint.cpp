/*
 * Keeps the swing axis and the angle limits of a character joint within fixed ranges. Setters
 * refuse non-finite input, clamp the rest and then call LimitsChanged; Sanitize applies the same
 * ranges to the stored fields without notifying.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"

#include <cmath>
#include <utility>

namespace engine {

void CharacterJoint::Describe(Fields<CharacterJoint>& f) {
    f.Include<Joint>();
    f.Field("swingAxis", &CharacterJoint::_swingAxis, Vector3::up);
    f.Field("lowTwistLimit", &CharacterJoint::_lowTwist, -20.0f);
    f.Field("highTwistLimit", &CharacterJoint::_highTwist, 70.0f);
    f.Field("swing1Limit", &CharacterJoint::_swing1, 40.0f);
    f.Field("swing2Limit", &CharacterJoint::_swing2, 40.0f);
}

void CharacterJoint::Sanitize() {
    Joint::Sanitize();
    // Compares a squared length: 1e-12 stands for an axis 1e-6 long, too short to give a
    // direction.
    if (_swingAxis.SqrMagnitude() < 1e-12f) {
        Log::Error("CharacterJoint '{}': zero swing axis; using (0, 1, 0)", Name());
        _swingAxis = Vector3::up;
    }
    // The same ranges the setters keep to.
    _lowTwist = Mathf::Clamp(_lowTwist, -177.0f, 177.0f);
    // The swap comes after both clamps, so the pair ends up in order and in range.
    _highTwist = Mathf::Clamp(_highTwist, -177.0f, 177.0f);
    if (_lowTwist > _highTwist) std::swap(_lowTwist, _highTwist);
    _swing1 = Mathf::Clamp(Mathf::Abs(_swing1), 0.0f, 85.0f);
    _swing2 = Mathf::Clamp(Mathf::Abs(_swing2), 0.0f, 177.0f);
}

void CharacterJoint::SetSwingAxis(const Vector3& localAxis) {
    if (!Finite("swing axis", localAxis, *this)) return;
    if (localAxis.SqrMagnitude() < 1e-12f) {
        Log::Error("CharacterJoint '{}': zero swing axis refused", Name());
        return;
    }
    // Stored with the length it was given, not normalized.
    _swingAxis = localAxis;
    LimitsChanged();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    if (!std::isfinite(low) || !std::isfinite(high)) {
        Log::Error("CharacterJoint '{}': non-finite twist limits refused", Name());
        return;
    }
    // Works on the parameters and stores them at the end. Limits of 200 and -10 become 177 and
    // -10, then swap to -10 and 177.
    low = Mathf::Clamp(low, -177.0f, 177.0f);
    high = Mathf::Clamp(high, -177.0f, 177.0f);
    if (low > high) std::swap(low, high);
    _lowTwist = low;
    _highTwist = high;
    LimitsChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    if (!std::isfinite(swing1) || !std::isfinite(swing2)) {
        Log::Error("CharacterJoint '{}': non-finite swing limits refused", Name());
        return;
    }
    // The sign is dropped before clamping, so -30 means 30 rather than 0.
    _swing1 = Mathf::Clamp(Mathf::Abs(swing1), 0.0f, 85.0f);
    _swing2 = Mathf::Clamp(Mathf::Abs(swing2), 0.0f, 177.0f);
    LimitsChanged();
}

}  // namespace engine
