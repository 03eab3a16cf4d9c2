/*
 * Maps a state change to one CrossFadeAll call, with zero duration when instant.
 */
#include "game/Scripts/UI/MultiImageButton.h"

void MultiImageButton::DoStateTransition(engine::SelectionState state, bool instant) {
    CrossFadeAll(colors.ColorOf(state), instant ? 0.0f : colors.fadeDuration);
}
