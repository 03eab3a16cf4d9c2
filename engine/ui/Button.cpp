#include "engine/ui/Button.h"

#include "engine/data/Fields.h"

namespace engine {

void Button::Describe(Fields<Button>& f) { f.Include<Selectable>(); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
