#pragma once
// Two-bone limb IK (upper bone, lower bone, end bone) reaching for a target transform, solved after
// the animators each frame so it bends the animated pose. Analytic: the law of cosines places the
// elbow in the plane of the target and the hint (or the current bend), then each bone swings onto it.
// An out-of-reach target gets the straightened limb pointing at it.

#include "engine/core/Behaviour.h"
#include "engine/data/Fields.h"

namespace engine {

class TwoBoneIK : public Behaviour {
public:
    static void Describe(Fields<TwoBoneIK>& f);
    void OnEnable() override;
    void OnDisable() override;

    Ref<Transform> upper;
    Ref<Transform> lower;
    Ref<Transform> end;
    Ref<Transform> target;
    Ref<Transform> hint;   // optional: the elbow bends toward it
    float weight = 1.0f;   // 0 leaves the animated pose

    void Solve();
};

}  // namespace engine
