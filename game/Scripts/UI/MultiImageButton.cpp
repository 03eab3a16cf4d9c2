/*
 * Passes each state's colour to CrossFadeAll, with a zero fade time when the change is instant.
 */
#include "game/Scripts/UI/MultiImageButton.h"

#include "engine/data/Fields.h"

void MultiImageButton::Describe(engine::Fields<MultiImageButton>& f) {
    f.Include<engine::Button>();
}

void MultiImageButton::DoStateTransition(engine::SelectionState state, bool instant) {
    CrossFadeAll(colors.ColorOf(state), instant ? 0.0f : colors.fadeDuration);
}
