/*
 * Decides once, in Start, whether its object stays on; a later change of level is not followed.
 */
#include "game/Scripts/UI/HideUntilLevel.h"

#include "engine/data/Fields.h"
#include "engine/ui/transition/ScaleTransition.h"
#include "game/Scripts/Managers/GameManager.h"

void HideUntilLevel::Describe(engine::Fields<HideUntilLevel>& f) {
    f.Field("level", &HideUntilLevel::level, 0);
    f.Field("aux", &HideUntilLevel::aux);
}

void HideUntilLevel::Start() {
    engine::ScaleTransition* standBy = aux.Get();
    int shown = GameManager::DisplayedLevel();
    // With level 5 and a stand-by, displayed level 5 counts as 4 and hides the object; level 6
    // counts as 5 and keeps it.
    if (standBy) shown -= 1;
    if (shown >= level) return;
    if (standBy) {
        // Copied before TransitionIn, which is to play with it.
        if (auto* own = GetComponent<engine::ScaleTransition>()) standBy->in.delay = own->in.delay;
        standBy->GetGameObject().SetActive(true);
        standBy->TransitionIn();
    }
    GetGameObject().SetActive(false);
}
