#pragma once
// A value between minValue and maxValue (always clamped to them, and whole when wholeNumbers), set by
// pressing or dragging along the control and shown by stretching fillRect and moving handleRect
// through their anchors. Both keep their anchored position (the Transform is the truth), so author
// them at their anchors: a fill laid over its whole area, or it is shifted by that offset at every value.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    static void Describe(Fields<Slider>& f);

    void Awake() override;
    void OnEnable() override;

    float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float ClampValue(float value) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& e);
    float _value = 0.0f;
};

}  // namespace engine
