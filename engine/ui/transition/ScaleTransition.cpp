/*
 * Blends local scale between the hidden scale and the one captured from the transform.
 */
#include "engine/ui/transition/ScaleTransition.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

void ScaleTransition::Describe(Fields<ScaleTransition>& f) {
    f.Include<Transition>();
    f.Field("hiddenScale", &ScaleTransition::hiddenScale);
}

void ScaleTransition::CaptureShown() { _shown = GetTransform().LocalScale(); }

// Values past 1 overshoot: from 0 to 2, 1.1 gives 2.2.
void ScaleTransition::ApplyLook(float value) {
    GetTransform().SetLocalScale(Vector3::LerpUnclamped(hiddenScale, _shown, value));
}

}  // namespace engine
