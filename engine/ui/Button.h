#pragma once
// A control that calls onClick when pressed and released over it while interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    static void Describe(Fields<Button>& f);

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (keyboard shortcuts, tests); does nothing unless active and interactable.
    void Press();
};

}  // namespace engine
