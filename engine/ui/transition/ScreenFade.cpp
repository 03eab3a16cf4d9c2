/*
 * Fades the colour of the object's Graphic and makes it a raycast target only while its alpha is
 * above zero; without a Graphic, nothing is drawn or changed.
 */
#include "engine/ui/transition/ScreenFade.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

void ScreenFade::Describe(Fields<ScreenFade>& f) {
    f.Include<Transition>();
    f.Field("hiddenColor", &ScreenFade::hiddenColor);
    f.Field("coverScreen", &ScreenFade::coverScreen);
}

void ScreenFade::Awake() {
    if (coverScreen)
        if (UiRect* rect = GetComponent<UiRect>()) rect->Stretch();
    Transition::Awake();
}

void ScreenFade::CaptureShown() {
    if (Graphic* g = GetComponent<Graphic>()) _shown = g->color;
}

// Built from the captured colour, so CaptureShown has to run first for the default to match the
// graphic.
Color ScreenFade::Hidden() const {
    if (hiddenColor.a >= 0.0f) return hiddenColor;
    return {_shown.r, _shown.g, _shown.b, 0.0f};
}

void ScreenFade::ApplyLook(float value) {
    Graphic* g = GetComponent<Graphic>();
    if (!g) return;
    // Clamped, so an overshooting ease holds at the end colour.
    g->color = Color::LerpUnclamped(Hidden(), _shown, Mathf::Clamp01(value));
    g->raycastTarget = g->color.a > 0.0f;
}

}  // namespace engine
