/*
 * Finds the combined group settings at an object by walking up its ancestors: alphas multiply, and
 * a single false switches a flag off for everything below. Groups of 0.5 here and 0.8 on the
 * parent give 0.4.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"

namespace engine {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject& object) {
    Effect e;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            e.alpha *= Mathf::Clamp01(g->alpha);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            // Acted on only after this object's other groups have been counted, so it cuts off
            // ancestors alone.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine
