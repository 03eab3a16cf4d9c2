/*
 * Writes the interpolated point through the object's UiRect when it has one, and through its
 * Transform otherwise.
 */
#include "engine/ui/tween/PositionTween.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiRect.h"

namespace engine {

void PositionTween::Describe(Fields<PositionTween>& f) {
    f.Include<Tween>();
    f.Field("from", &PositionTween::from);
    f.Field("to", &PositionTween::to);
}

void PositionTween::Apply(float value) {
    Vector3 p = Vector3::LerpUnclamped(from, to, value);
    Transform& t = GetTransform();
    if (UiRect* rect = GetComponent<UiRect>()) {
        rect->SetAnchoredPosition({p.x, p.y});
        // Read back after the rect is set, so the write below changes z alone.
        Vector3 local = t.LocalPosition();
        t.SetLocalPosition({local.x, local.y, p.z});
        return;
    }
    t.SetLocalPosition(p);
}

}  // namespace engine
