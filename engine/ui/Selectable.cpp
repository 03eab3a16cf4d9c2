/*
 * Boils pointer, selection and interactable flags down to one SelectionState and shows it as a
 * tint on a graphic and a scale on the transform. The event handlers change a flag and call
 * RefreshState, which works out the state, records it in _shown and applies both effects. Update
 * compares the current state with _shown to catch changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ColorBlock::Describe(Fields<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor);
    f.Field("highlightedColor", &ColorBlock::highlightedColor);
    f.Field("pressedColor", &ColorBlock::pressedColor);
    f.Field("selectedColor", &ColorBlock::selectedColor);
    f.Field("disabledColor", &ColorBlock::disabledColor);
    f.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    f.Field("fadeDuration", &ColorBlock::fadeDuration);
}

Color ColorBlock::ColorOf(SelectionState state) const {
    switch (state) {
    case SelectionState::Normal: return normalColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Selected: return selectedColor;
    case SelectionState::Disabled: return disabledColor;
    }
    return Color::white;
}

void Selectable::Describe(Fields<Selectable>& f) {
    f.Field("interactable", &Selectable::_interactable);
    f.Field("transition", &Selectable::transition);
    f.Field("colors", &Selectable::colors);
    f.Field("targetGraphic", &Selectable::targetGraphic);
    f.Field("pressedScale", &Selectable::pressedScale);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
    // _selected is kept, so a control still selected when it is enabled again can come back as
    // Selected.
    _pointerInside = _pointerDown = false;
    // Leaves the graphic as a fresh control would show it.
    if (_hasShown) DoStateTransition(SelectionState::Normal, true);
    ShowScale(SelectionState::Normal);
    _hasShown = false;
}

void Selectable::Update() {
    // Canvas groups can switch a control off without telling it.
    if (_hasShown && CurrentState() != _shown) RefreshState(false);
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    // Forgets the press, so switching the control back on under a held pointer does not show it as
    // pressed.
    if (!interactable) _pointerDown = false;
    if (IsActiveAndEnabled()) RefreshState(false);
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::EffectAt(GetGameObject()).interactable; }

// The first match wins. A press dragged off the control shows Selected or Normal, and turns back
// to Pressed if the pointer returns before release.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    if (_selected) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    _shown = CurrentState();
    _hasShown = true;
    DoStateTransition(_shown, instant);
    ShowScale(_shown);
}

void Selectable::ShowScale(SelectionState state) {
    bool pressed = state == SelectionState::Pressed && pressedScale != 1.0f;
    // Acts only on a change. Running the pressed branch twice would store the shrunken scale as
    // _restScale, and the control would never regain its size.
    if (pressed == _scaledDown) return;
    Transform& t = GetTransform();
    if (pressed) {
        // Taken at each press, so a scale set by other code between presses is respected; one set
        // during a press is overwritten on release. A rest scale of 2 with pressedScale 0.9 shows
        // 1.8, then 2 again.
        _restScale = t.LocalScale();
        t.SetLocalScale(_restScale * pressedScale);
    } else {
        t.SetLocalScale(_restScale);
    }
    _scaledDown = pressed;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Fades in real time, so controls still respond while game time is stopped; a duration of 0
    // sets the tint at once.
    g->CrossFadeColor(colors.ColorOf(state) * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::CrossFadeAll(const Color& target, float duration) {
    // _shown is not changed, so this tint lasts on targetGraphic until the next state transition
    // fades it to that state's colour.
    for (Graphic* g : GetGameObject().GetComponentsInChildren<Graphic>()) g->CrossFadeColor(target, duration, true, true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Unlike hovering, which is remembered even while disabled, a press that starts on a disabled
    // control is dropped.
    if (!IsInteractable()) return;
    _pointerDown = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshState(false);
}

void Selectable::OnSelect() {
    _selected = true;
    RefreshState(false);
}

void Selectable::OnDeselect() {
    _selected = false;
    RefreshState(false);
}

}  // namespace engine
