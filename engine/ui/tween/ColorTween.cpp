/*
 * Writes the blend of two colours to a Graphic at each tween step, and does nothing when there is
 * none.
 */
#include "engine/ui/tween/ColorTween.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ColorTween::Describe(Fields<ColorTween>& f) {
    f.Include<Tween>();
    f.Field("from", &ColorTween::from);
    f.Field("to", &ColorTween::to);
    f.Field("target", &ColorTween::target);
}

// Looked up on each call, so an explicit target wins whenever it resolves, with this object's own
// graphic as the fallback.
Graphic* ColorTween::Target() const {
    if (Graphic* g = target.Get()) return g;
    return GetComponent<Graphic>();
}

void ColorTween::Apply(float value) {
    if (Graphic* g = Target()) g->color = Color::LerpUnclamped(from, to, value);
}

}  // namespace engine
