/*
 * Pointer clicks and calls from code both pass through Press, so the same active and interactable
 * checks guard onClick.
 */
#include "engine/ui/Button.h"

#include "engine/data/Fields.h"

namespace engine {

void Button::Describe(Fields<Button>& f) {
    f.Include<Selectable>();
    f.Field("onClick", &Button::onClick);
    f.Method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
