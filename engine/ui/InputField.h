#pragma once
// A one-line (or wrapped) text entry. A click focuses it: typed text (TextInput) goes into it, the
// on-screen keyboard is asked for, and a caret blinks after the text in real time. Enter, Escape or
// a press elsewhere ends editing and calls onEndEdit; every change of the text calls onValueChanged.

#include "engine/core/math/Color.h"
#include "engine/platform/TextInput.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class UiImage;
class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    // Most code points the text may hold; 0 for no limit.
    int characterLimit = 0;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretWidth = 2.0f;
    float caretBlinkRate = 0.85f;  // blinks per second
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    static void Describe(Fields<InputField>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    const std::string& GetText() const { return _text; }
    // Cut to characterLimit; calls onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    // One typed event; the UI sends each to the focused field.
    void ProcessTextInput(const TextInputEvent& event);

private:
    std::string Limited(std::string text) const;
    void Apply(std::string text, bool notify);
    void ShowText();
    void UpdateCaret();
    void EndEdit();

    std::string _text;
    bool _focused = false;
    float _blinkTime = 0.0f;
    Ref<UiImage> _caret;
};

}  // namespace engine
