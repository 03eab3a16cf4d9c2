/*
 * Awake finds the image on this object and starts one endless routine that alternates between
 * filling and resting.
 */
#include "game/Scripts/Utilities/TweenFillAmount.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"

void TweenFillAmount::Describe(engine::Fields<TweenFillAmount>& f) {
    f.Field("delay", &TweenFillAmount::delay, 0.5f);
    f.Field("duration", &TweenFillAmount::duration, 1.0f);
}

void TweenFillAmount::Awake() {
    _img = GetComponent<engine::UiImage>();
    StartRoutine(Loop());
}

engine::Routine TweenFillAmount::Loop() {
    while (true) {
        float t = 0.0f;
        while (t < duration) {
            t += engine::Time::deltaTime;
            // The image is looked up through its reference each frame, so the loop simply skips
            // drawing if it is gone.
            if (engine::UiImage* img = _img.Get()) img->SetFillAmount(duration > 0.0f ? t / duration : 1.0f);
            co_await engine::NextFrame();
        }
        // The image keeps its last fill during the rest.
        co_await engine::Seconds(delay);
    }
}
