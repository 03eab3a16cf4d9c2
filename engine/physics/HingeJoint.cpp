/*
 * Keeps a hinge's angle limits ordered and within -180..180, and has the joint rebuilt when they
 * change. Values from data files pass through Sanitize and run-time ones through SetLimits, which
 * apply the same clamp and swap; the measured angle comes from Physics.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <utility>

namespace engine {

void HingeJoint::Describe(Fields<HingeJoint>& f) {
    f.Include<Joint>();
    f.Field("useLimits", &HingeJoint::_useLimits, false);
    f.Field("minLimit", &HingeJoint::_min, -90.0f);
    f.Field("maxLimit", &HingeJoint::_max, 90.0f);
}

void HingeJoint::Sanitize() {
    Joint::Sanitize();
    _min = Mathf::Clamp(_min, -180.0f, 180.0f);
    _max = Mathf::Clamp(_max, -180.0f, 180.0f);
    if (_min > _max) std::swap(_min, _max);
}

void HingeJoint::SetUseLimits(bool use) {
    if (_useLimits == use) return;
    _useLimits = use;
    LimitsChanged();
}

void HingeJoint::SetLimits(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Log::Error("HingeJoint '{}': non-finite limits refused", Name());
        return;
    }
    min = Mathf::Clamp(min, -180.0f, 180.0f);
    max = Mathf::Clamp(max, -180.0f, 180.0f);
    // Reversed bounds are swapped rather than refused: (90, -200) clamps to (90, -180) and is
    // stored as -180..90.
    if (min > max) std::swap(min, max);
    _min = min;
    _max = max;
    LimitsChanged();
}

float HingeJoint::Angle() const {
    Physics* physics = Physics::TryGet();
    return physics ? physics->HingeAngle(*this) : 0.0f;
}

}  // namespace engine
