#pragma once
// An on/off control: a click flips it; `graphic` (the check mark) shows while it is on; every change
// of the value calls onValueChanged with the new value - including changes made by code, which is why
// a screen showing saved settings switches the scene-wired calls off around SetIsOn.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    static void Describe(Fields<Toggle>& f);

    void Awake() override;
    void OnEnable() override;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

private:
    void ShowMark(bool instant);
    bool _isOn = false;
};

}  // namespace engine
