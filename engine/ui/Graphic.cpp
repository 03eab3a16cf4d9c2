/*
 * Gives drawable components their common ground: a rectangle added on demand, the canvas above
 * them, the pixel scale to build at, and a tint that can fade. Starting a fade records both end
 * colours, and Update moves the tint between them until the time is up. SetTint cancels a running
 * fade.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<UiRect>()) GetGameObject().AddComponent<UiRect>();
}

UiRect& Graphic::GetUiRect() const {
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) rect = GetGameObject().AddComponent<UiRect>();  // only before Awake
    return *rect;
}

Canvas* Graphic::GetCanvas() const {
    Canvas* root = nullptr;
    // The walk goes on past the first canvas found, so with nested canvases the outermost one
    // wins.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Graphic::PixelsPerUnit() const {
    float own = Mathf::Abs(GetTransform().LossyScale().y);
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->IsOverlay()) return own > 0.0f ? own : 1.0f;
    float canvasScale = Mathf::Abs(canvas->GetTransform().LossyScale().y);
    // Dividing cancels the canvas's own world scale: 0.02 under a canvas at 0.01 is 2, and with
    // dynamicPixelsPerUnit 10 the result is 20.
    float relative = canvasScale > 0.0f ? own / canvasScale : 1.0f;
    return Mathf::Max(canvas->dynamicPixelsPerUnit * relative, 0.01f);
}

void Graphic::SetTint(const Color& tint) {
    _tint = tint;
    _fading = false;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Color to = target;
    if (!useAlpha) to.a = _tint.a;
    if (duration <= 0.0f || !Mathf::IsFinite(duration)) {
        SetTint(to);
        return;
    }
    // Starting from the current tint lets a new fade take over a running one without a jump.
    _fadeFrom = _tint;
    _fadeTo = to;
    _fadeDuration = duration;
    _fadeElapsed = 0.0f;
    _fadeRealTime = ignoreTimeScale;
    _fading = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color to = _tint;
    to.a = alpha;
    CrossFadeColor(to, duration, ignoreTimeScale, true);
}

void Graphic::Update() {
    if (!_fading) return;
    _fadeElapsed += _fadeRealTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // A fade ends on the frame its time is up, not one late for want of a rounding error.
    if (_fadeElapsed + 1e-6f >= _fadeDuration) {
        _tint = _fadeTo;
        _fading = false;
        return;
    }
    _tint = Color::LerpUnclamped(_fadeFrom, _fadeTo, _fadeElapsed / _fadeDuration);
}

}  // namespace engine
