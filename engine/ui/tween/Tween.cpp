/*
 * Moves a factor by frame time over duration, shapes it with the easing curve and hands the result
 * to the subclass's Apply. Update spends the delay first, then lets the style decide what happens
 * at the ends. _factor keeps the uneased value, so Sample can set it and Update go on from there.
 */
#include "engine/ui/tween/Tween.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"

namespace engine {

namespace {
// Frame times are floats: a run that ends within this much of its time ends on that frame.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void Tween::Describe(Fields<Tween>& f) {
    f.Field("duration", &Tween::duration);
    f.Field("delay", &Tween::delay);
    f.Field("style", &Tween::style);
    f.Field("ease", &Tween::ease);
    f.Field("ignoreTimeScale", &Tween::ignoreTimeScale);
}

void Tween::OnEnable() { _delayLeft = Mathf::Max(delay, 0.0f); }

void Tween::PlayForward() {
    _direction = 1;
    SetEnabled(true);
}

void Tween::PlayReverse() {
    _direction = -1;
    SetEnabled(true);
}

void Tween::ResetToBeginning() {
    _delayLeft = Mathf::Max(delay, 0.0f);
    Sample(_direction > 0 ? 0.0f : 1.0f);
}

void Tween::Restart() {
    _direction = 1;
    ResetToBeginning();
    PlayForward();
}

void Tween::Sample(float factor) {
    _factor = Mathf::IsFinite(factor) ? Mathf::Clamp01(factor) : 0.0f;
    Apply(Easing::Evaluate(ease, _factor));
}

void Tween::Update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (_delayLeft > 0.0f) {
        _delayLeft -= dt;
        if (_delayLeft > kTimeSlack) return;
        // With 0.010 s of delay left and a 0.016 s frame, 0.006 s goes to the tween.
        dt = Mathf::Max(-_delayLeft, 0.0f);  // the part of this frame after the delay ran out
        _delayLeft = 0.0f;
    }
    float step = duration > 0.0f ? dt / duration : 1.0f;
    float slack = duration > 0.0f ? kTimeSlack / duration : 0.0f;
    float f = _factor + step * static_cast<float>(_direction);
    bool finished = false;
    switch (style) {
    case TweenStyle::Once:
        if (_direction > 0 && f >= 1.0f - slack) {
            f = 1.0f;
            finished = true;
        } else if (_direction < 0 && f <= slack) {
            f = 0.0f;
            finished = true;
        }
        break;
    case TweenStyle::Loop:
        if (f >= 1.0f - slack || f < -slack) {
            // The overshoot carries over: 1.05 becomes 0.05, and in reverse -0.05 becomes 0.95.
            f = Mathf::Repeat(f, 1.0f);
            if (f >= 1.0f - slack) f = 0.0f;
        }
        f = Mathf::Clamp01(f);
        break;
    case TweenStyle::PingPong:
        // A long frame can bounce more than once: 2.3 becomes -0.3, then 0.3 heading forward.
        while (f > 1.0f || f < 0.0f) {
            if (f > 1.0f) {
                f = 2.0f - f;
                _direction = -1;
            } else {
                f = -f;
                _direction = 1;
            }
        }
        break;
    }
    _factor = f;
    Apply(Easing::Evaluate(ease, f));
    if (finished) {
        // Disabled before the event, so a listener that restarts the tween is not switched off
        // again.
        SetEnabled(false);
        onFinished.Invoke();
    }
}

}  // namespace engine
