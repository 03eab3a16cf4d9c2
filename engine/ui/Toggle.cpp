/*
 * Keeps the check mark's alpha in step with the on/off value. A click goes through SetIsOn, which
 * stores the value, fades the mark and then calls the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Describe(Fields<Toggle>& f) {
    f.Include<Selectable>();
    f.Field("isOn", &Toggle::_isOn);
    f.Field("graphic", &Toggle::graphic);
    f.Field("onValueChanged", &Toggle::onValueChanged);
    f.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowMark(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowMark(true);
}

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    ShowMark(!IsActiveAndEnabled());
    // Runs last, with the value already stored, so a listener that calls SetIsOn with the same
    // value returns at once.
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    ShowMark(!IsActiveAndEnabled());
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::ShowMark(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

}  // namespace engine
