/*
 * Holds an edited string and its focus state, and mirrors the string into a Text with a caret
 * after it. Focus follows the UI system's selection: activating or deactivating changes the
 * selection first, and the callbacks from it then start or end the editing. Typed events go
 * through SetText, so the limit, the display and the change notification are handled in one place.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InputField::Describe(Fields<InputField>& f) {
    f.Include<Selectable>();
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("caretColor", &InputField::caretColor);
    f.Field("caretWidth", &InputField::caretWidth);
    f.Field("caretBlinkRate", &InputField::caretBlinkRate);
    f.Field("text", &InputField::_text);
    f.Field("onValueChanged", &InputField::onValueChanged);
    f.Field("onEndEdit", &InputField::onEndEdit);
    f.Method("SetText", &InputField::SetText);
}

void InputField::Awake() {
    Selectable::Awake();
    // The described text field can be filled without passing through Apply, so the limit is
    // enforced here, with no change event.
    _text = Limited(_text);
    ShowText();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    // Ends editing directly, so onEndEdit is sent even though the selection is left as it is.
    if (_focused) EndEdit();
    Selectable::OnDisable();
}

// Counts code points rather than bytes, so a cut cannot split a UTF-8 sequence: a limit of 2 on a
// four-byte string of one-, two- and one-byte characters keeps three bytes.
std::string InputField::Limited(std::string text) const {
    if (characterLimit <= 0) return text;
    auto cps = TextLayout::DecodeUtf8(text);
    if (cps.size() <= static_cast<size_t>(characterLimit)) return text;
    std::string out;
    for (size_t i = 0; i < static_cast<size_t>(characterLimit); ++i) TextLayout::AppendUtf8(out, cps[i]);
    return out;
}

void InputField::Apply(std::string text, bool notify) {
    text = Limited(std::move(text));
    // Compared after the cut, so typing into a full field changes nothing and sends no event.
    if (text == _text) return;
    _text = std::move(text);
    ShowText();
    // Restarts the blink cycle, so the caret is visible right after an edit.
    _blinkTime = 0.0f;
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->text = _text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (UiSystem* ui = UiSystem::Current(); ui && ui->Selected() != &GetGameObject()) {
        ui->SetSelected(&GetGameObject());  // comes back through OnSelect
        return;
    }
    // Clicking a field that is already being edited must not throw away pending input or ask for
    // the keyboard again.
    if (_focused) return;
    _focused = true;
    _blinkTime = 0.0f;
    TextInput::Drain();  // what was typed before the field had focus is not for it
    TextInput::RequestKeyboard(true);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    if (UiSystem* ui = UiSystem::Current(); ui && ui->Selected() == &GetGameObject()) {
        ui->SetSelected(nullptr);  // comes back through OnDeselect
        return;
    }
    EndEdit();
}

void InputField::EndEdit() {
    if (!_focused) return;
    // Cleared first, because UpdateCaret hides the caret only when unfocused and a nested EndEdit
    // from the handler must return at the check above.
    _focused = false;
    TextInput::RequestKeyboard(false);
    UpdateCaret();
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    EndEdit();
}

void InputField::ProcessTextInput(const TextInputEvent& event) {
    if (!_focused) return;
    switch (event.kind) {
    case TextInputKind::Text: {
        std::string typed;
        for (std::uint32_t cp : TextLayout::DecodeUtf8(event.text))
            if (cp >= 0x20 && cp != 0x7F) TextLayout::AppendUtf8(typed, cp);  // no control characters
        if (!typed.empty()) SetText(_text + typed);
        break;
    }
    case TextInputKind::Backspace: {
        std::string shorter = _text;
        TextLayout::PopCodepoint(shorter);
        SetText(std::move(shorter));
        break;
    }
    case TextInputKind::Submit:
    case TextInputKind::Cancel: DeactivateInputField(); break;
    }
}

void InputField::LateUpdate() {
    if (_focused) _blinkTime += Time::unscaledDeltaTime;
    UpdateCaret();
}

// The caret is created at first need as a child of the text, so layout coordinates serve as its
// local position. Losing focus deactivates it, and the same object is used next time.
void InputField::UpdateCaret() {
    Text* text = textComponent.Get();
    UiImage* caret = _caret.Get();
    if (!_focused || !text) {
        if (caret) caret->GetGameObject().SetActive(false);
        return;
    }
    if (!caret) {
        GameObject* object = GameObject::Create("Caret", &text->GetTransform());
        caret = object->AddComponent<UiImage>();
        caret->raycastTarget = false;
        UiRect& r = caret->GetUiRect();
        // With the pivot at the bottom left, the local position is the caret's lower-left corner.
        r.pivot = {0.0f, 0.0f};
        _caret = caret;
    }
    GameObject& object = caret->GetGameObject();
    if (!object.ActiveSelf()) object.SetActive(true);
    const TextLayoutResult& layout = text->Layout(text->PixelsPerUnit());
    UiRect& r = caret->GetUiRect();
    // descent is negative: an ascent of 15 and a descent of -4 give a height of 19, and the
    // position below starts 4 under the baseline.
    r.sizeDelta = {caretWidth, layout.ascent - layout.descent};
    caret->GetTransform().SetLocalPosition({layout.caret.x, layout.caret.y + layout.descent, 0.0f});
    // Shown for the first half of each cycle: at 0.85 blinks per second a cycle takes about 1.18
    // seconds and the caret shows for 0.59. A rate of 0 or less keeps it on.
    bool on = caretBlinkRate <= 0.0f || Mathf::Repeat(_blinkTime * caretBlinkRate, 1.0f) < 0.5f;
    caret->color = caretColor;
    // Blinking switches the component, while the object's active state follows focus.
    caret->SetEnabled(on);
}

}  // namespace engine
