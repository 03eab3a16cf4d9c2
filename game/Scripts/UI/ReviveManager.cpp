/*
 * Runs the revive countdown as a routine started on each enable. Countdown hides the retry button,
 * updates the text once a frame, sends the transitions out, waits retryButtonDelay and shows the
 * button. _running stays true through that last delay, so CountdownRunning turns false only once
 * the retry step is done.
 */
#include "game/Scripts/UI/ReviveManager.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/transition/ScaleTransition.h"

#include <string>

void ReviveManager::Describe(engine::Fields<ReviveManager>& f) {
    f.Field("reviveTimer", &ReviveManager::reviveTimer);
    f.Field("retryButtonDelay", &ReviveManager::retryButtonDelay);
    f.Field("reviveTimerDisplay", &ReviveManager::reviveTimerDisplay);
    f.Field("reviveTransitions", &ReviveManager::reviveTransitions);
    f.Field("retryButton", &ReviveManager::retryButton);
}

void ReviveManager::OnEnable() {
    StartRoutine(Countdown());
}

engine::Routine ReviveManager::Countdown() {
    _running = true;
    if (engine::GameObject* retry = retryButton.Get()) retry->SetActive(false);
    // Time comes off before the text is set: from 3 with a 0.1 s frame, the first text is the
    // ceiling of 2.9, again 3. A reviveTimer of 0 skips the loop and leaves the text as it was.
    for (float t = reviveTimer; t > 0.0f;) {
        t -= engine::Time::deltaTime;
        // Written as an integer: the last step's ceiling of a slightly negative time reads 0, not -0.
        if (engine::Text* display = reviveTimerDisplay.Get())
            display->SetText(std::to_string(engine::Mathf::CeilToInt(t)));
        co_await engine::NextFrame();
    }
    for (auto& ref : reviveTransitions)
        if (engine::ScaleTransition* transition = ref.Get()) transition->TransitionOut();
    co_await engine::Seconds(retryButtonDelay);
    if (engine::GameObject* retry = retryButton.Get()) retry->SetActive(true);
    _running = false;
}
