/*
 * Turns a press or drag into a value and the value into anchors. The pointer path runs from
 * FollowPointer through SetNormalizedValue and SetValue to Set, which clamps, stores, redraws and
 * then notifies. Reads go through Value(), which clamps again because the limits are public and
 * may change after a value was stored.
 */
#include "engine/ui/Slider.h"

#include "engine/data/Fields.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Slider::Describe(Fields<Slider>& f) {
    f.Include<Selectable>();
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    f.Field("direction", &Slider::direction);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("value", &Slider::_value);
    f.Field("onValueChanged", &Slider::onValueChanged);
    f.Method("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Limits given in reverse order are accepted, and NaN or infinity becomes the lower limit. With
// whole numbers from 0 to 10, 12.7 gives 10 and 3.6 gives 4.
float Slider::ClampValue(float value) const {
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    if (!Mathf::IsFinite(value)) value = lo;
    value = Mathf::Clamp(value, lo, hi);
    return wholeNumbers ? Mathf::Round(value) : value;
}

float Slider::Value() const { return ClampValue(_value); }
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, Value()); }
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::Set(float value, bool notify) {
    float v = ClampValue(value);
    // Compared after clamping, so pushing further past a limit notifies nobody. The value is
    // stored and drawn before the event fires, so listeners see both up to date.
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

// Only the anchors along the slider's direction follow the value; across it they span 0 to 1. At t
// = 0.25, left to right fills 0 to 0.25 with the handle at 0.25, while right to left fills 0.75 to
// 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    auto along = [&](Vector2& v, float value) { (vertical ? v.y : v.x) = value; };
    if (UiRect* fill = fillRect.Get()) {
        fill->SyncLayout();
        Vector2 min = Vector2::zero, max = Vector2::one;
        if (reversed)
            along(min, 1.0f - t);
        else
            along(max, t);
        fill->anchorMin = min;
        fill->anchorMax = max;
    }
    if (UiRect* handle = handleRect.Get()) {
        handle->SyncLayout();
        Vector2 min = Vector2::zero, max = Vector2::one;
        float at = reversed ? 1.0f - t : t;
        along(min, at);
        along(max, at);
        handle->anchorMin = min;
        handle->anchorMax = max;
    }
}

void Slider::FollowPointer(const PointerEventData& e) {
    // The track is the handle's (or the fill's) parent rectangle.
    UiRect* track = nullptr;
    // The handle is tried first, and a part without a parent rectangle is passed over.
    for (UiRect* part : {handleRect.Get(), fillRect.Get()})
        if (part && part->ParentUiRect()) {
            track = part->ParentUiRect();
            break;
        }
    if (!track) track = GetComponent<UiRect>();
    if (!track) return;
    Vector2 local = track->WorldToLocal(e.currentRaycast.worldSpace ? e.currentRaycast.worldPosition
                                                                    : Vector3{e.position.x, e.position.y, 0.0f});
    Rect r = track->GetRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    // With r.x = -100 and width 200, local.x = 50 gives 0.75, or 0.25 right to left. The size test
    // avoids dividing by zero, and the later clamp sends a pointer beyond the track to its nearer
    // end.
    float t = vertical ? (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f)
                       : (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base records the press and shows it first; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) FollowPointer(e);
}

}  // namespace engine
