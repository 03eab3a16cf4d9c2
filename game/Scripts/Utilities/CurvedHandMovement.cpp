/*
 * Runs one endless routine per enable: a move phase that drives position and fill from the same
 * 0..1 progress, then a fade phase that only touches the image's colour. Both phases wait a frame
 * after each step.
 */
#include "game/Scripts/Utilities/CurvedHandMovement.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

using engine::Vector3;

void CurvedHandMovement::Describe(engine::Fields<CurvedHandMovement>& f) {
    f.Field("startPoint", &CurvedHandMovement::startPoint);
    f.Field("middlePoint", &CurvedHandMovement::middlePoint);
    f.Field("endPoint", &CurvedHandMovement::endPoint);
    f.Field("fillAmount", &CurvedHandMovement::fillAmount);
    f.Field("movementDuration", &CurvedHandMovement::movementDuration, 1.0f);
    f.Field("fadeDuration", &CurvedHandMovement::fadeDuration, 0.3f);
}

// Three nested lerps. The curve is pulled toward m without reaching it: with heights 0, 10 and 0,
// u = 0.5 gives 5 and 5, so 5.
Vector3 CurvedHandMovement::Curve(const Vector3& s, const Vector3& m, const Vector3& e, float u) {
    return Vector3::Lerp(Vector3::Lerp(s, m, u), Vector3::Lerp(m, e, u), u);
}

void CurvedHandMovement::OnEnable() {
    _img = GetComponent<engine::UiImage>();
    StartRoutine(Loop());
}

engine::Routine CurvedHandMovement::Loop() {
    while (true) {
        // The last fade left the image at zero, so each round has to restore it.
        if (engine::UiImage* img = _img.Get()) img->color = engine::Color::white;
        float t = 0.0f;
        while (t < movementDuration) {
            t += engine::Time::deltaTime;
            // The last step usually overshoots; the clamp makes the hand land exactly on endPoint
            // with the fill at 1.
            float u = std::clamp(movementDuration > 0.0f ? t / movementDuration : 1.0f, 0.0f, 1.0f);
            // Looked up every frame, so points that move bend the path under way. If one is
            // missing the hand stays put but the fill goes on.
            engine::Transform *s = startPoint.Get(), *m = middlePoint.Get(), *e = endPoint.Get();
            if (s && m && e) GetTransform().SetPosition(Curve(s->Position(), m->Position(), e->Position(), u));
            if (engine::UiImage* fill = fillAmount.Get()) fill->SetFillAmount(u);
            co_await engine::NextFrame();
        }
        float f = 0.0f;
        // With <= the body runs at least once even for a zero duration, so every round waits at
        // least one frame and the endless loop cannot hang the game.
        while (f <= fadeDuration) {
            f += engine::Time::deltaTime;
            float v = 1.0f - std::clamp(fadeDuration > 0.0f ? f / fadeDuration : 1.0f, 0.0f, 1.0f);
            if (engine::UiImage* img = _img.Get()) img->color = engine::Color{v, v, v, v};
            co_await engine::NextFrame();
        }
    }
}
