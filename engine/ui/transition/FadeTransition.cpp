/*
 * Fades a subtree by driving the alpha and raycast blocking of a CanvasGroup, which is added on
 * first use when the object has none.
 */
#include "engine/ui/transition/FadeTransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void FadeTransition::Describe(Fields<FadeTransition>& f) {
    f.Include<Transition>();
    f.Field("hiddenAlpha", &FadeTransition::hiddenAlpha);
}

CanvasGroup& FadeTransition::Group() {
    CanvasGroup* g = GetComponent<CanvasGroup>();
    return g ? *g : *GetGameObject().AddComponent<CanvasGroup>();
}

void FadeTransition::CaptureShown() {
    CanvasGroup& g = Group();
    _shown = g.alpha;
    _blocksRaycasts = g.blocksRaycasts;
}

void FadeTransition::ApplyLook(float value) {
    CanvasGroup& g = Group();
    // An overshooting ease stops at the limit: from 0 to 1 at value 1.1, alpha stays 1.
    g.alpha = Mathf::Clamp01(Mathf::LerpUnclamped(hiddenAlpha, _shown, value));
    // A group authored not to block raycasts stays that way even when shown.
    g.blocksRaycasts = _blocksRaycasts && value > 0.0f;
}

}  // namespace engine
