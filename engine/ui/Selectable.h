#pragma once
// Base of the controls (button, toggle, slider, input field): the interactable switch and the visual
// state the pointer puts it in - normal, highlighted (pointer over it), pressed, selected (the last
// control pressed) or disabled - shown by tinting its target graphic with the state's colour. The
// tint cross-fades over the colour set's fade duration in real time, so it runs while game time is
// stopped. A control that shows its state differently overrides DoStateTransition.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

template <typename T>
class Fields;
class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of real time

    static void Describe(Fields<ColorBlock>& f);
    // The colour of `state` (white for a state it has none for).
    Color ColorOf(SelectionState state) const;
};

class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler {
public:
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    // Tinted by the state; when empty, the first graphic on this object.
    Ref<Graphic> targetGraphic;
    // The control's scale while pressed, as a share of its scale at rest (1: unchanged); it returns to
    // rest on release, exit or disable, whatever the colour transition does.
    float pressedScale = 1.0f;

    static void Describe(Fields<Selectable>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own switch, and every canvas group above it.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Cross-fades every graphic on this object and below it (active ones) to `target`, in real time,
    // alpha included, with no multiplier. For controls made of several images.
    void CrossFadeAll(const Color& target, float duration);
    // Shows the current state again (after a change the control made itself).
    void RefreshState(bool instant);

private:
    void ShowScale(SelectionState state);

    bool _interactable = true;
    bool _scaledDown = false;
    Vector3 _restScale = Vector3::one;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _selected = false;
    bool _hasShown = false;
    SelectionState _shown = SelectionState::Normal;
};

}  // namespace engine
