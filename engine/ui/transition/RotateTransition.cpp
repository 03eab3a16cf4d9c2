/*
 * Blends local Euler angles between the hidden set and the set captured from the transform.
 */
#include "engine/ui/transition/RotateTransition.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

void RotateTransition::Describe(Fields<RotateTransition>& f) {
    f.Include<Transition>();
    f.Field("hiddenEulerAngles", &RotateTransition::hiddenEulerAngles);
}

void RotateTransition::CaptureShown() { _shown = GetTransform().LocalEulerAngles(); }

void RotateTransition::ApplyLook(float value) {
    // Unclamped, so an ease can overshoot: from 0 to 90 degrees, 1.1 gives 99.
    GetTransform().SetLocalEulerAngles(Vector3::LerpUnclamped(hiddenEulerAngles, _shown, value));
}

}  // namespace engine
