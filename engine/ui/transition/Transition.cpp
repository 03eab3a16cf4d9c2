/*
 * Runs a timed move between a hidden look (0) and a shown look (1), which subclasses capture and
 * apply. Begin stores the run and applies its starting look; Update then advances it each frame
 * through delay and easing until it returns to Idle and fires the matching event. Starting a new
 * run replaces the current one without firing its event.
 */
#include "engine/ui/transition/Transition.h"

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"

namespace engine {

namespace {
// Frame times are floats: a transition that ends within this much of its time ends on that frame.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void TransitionTiming::Describe(Fields<TransitionTiming>& f) {
    f.Field("delay", &TransitionTiming::delay);
    f.Field("duration", &TransitionTiming::duration);
    f.Field("ease", &TransitionTiming::ease);
}

void Transition::Describe(Fields<Transition>& f) {
    f.Field("in", &Transition::in);
    f.Field("out", &Transition::out);
    f.Field("playInOnEnable", &Transition::playInOnEnable);
    f.Field("startHidden", &Transition::startHidden);
    f.Field("realTime", &Transition::realTime);
}

// Begin and the instant calls come through here too, so the authored look is recorded before
// ApplyLook first overwrites it, even if they run ahead of Awake. A second capture would record a
// half-faded look as the authored one.
void Transition::EnsureCaptured() {
    if (_captured) return;
    _captured = true;
    CaptureShown();
}

void Transition::Awake() {
    EnsureCaptured();
    if (startHidden) HideInstantly();
}

void Transition::OnEnable() {
    if (playInOnEnable) TransitionIn();
}

void Transition::Begin(TransitionPhase phase, const TransitionTiming& timing, float from, float to, bool useRealTime) {
    EnsureCaptured();
    _phase = phase;
    _timing = timing;
    _from = from;
    _to = to;
    _elapsed = 0.0f;
    _runRealTime = useRealTime;
    _value = from;
    ApplyLook(from);
    // Nothing to wait for: done now, not a frame later.
    if (timing.delay <= 0.0f && timing.duration <= 0.0f) Update();
}

void Transition::TransitionIn(bool useRealTime) { Begin(TransitionPhase::In, in, 0.0f, 1.0f, useRealTime); }

// Starts from the current progress, not from 1: interrupted at 0.4, it runs from 0.4 to 0 over the
// full out.duration.
void Transition::TransitionOut(bool useRealTime) { Begin(TransitionPhase::Out, out, _value, 0.0f, useRealTime); }

void Transition::ShowInstantly() {
    EnsureCaptured();
    _phase = TransitionPhase::Idle;
    _value = 1.0f;
    ApplyLook(1.0f);
}

void Transition::HideInstantly() {
    EnsureCaptured();
    _phase = TransitionPhase::Idle;
    _value = 0.0f;
    ApplyLook(0.0f);
}

void Transition::Update() {
    if (_phase == TransitionPhase::Idle) return;
    _elapsed += _runRealTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // With delay 0.2 and duration 0.3, an elapsed time of 0.35 gives t = 0.15 and u = 0.5. While t
    // is negative the starting look stays in place.
    float t = _elapsed - Mathf::Max(_timing.delay, 0.0f);
    if (t < -kTimeSlack) return;
    bool done = _timing.duration <= 0.0f || t + kTimeSlack >= _timing.duration;
    float u = done ? 1.0f : Mathf::Max(t, 0.0f) / _timing.duration;
    _value = Mathf::Lerp(_from, _to, u);
    // Eased along the run: the curve shapes this run from where it began to where it ends.
    ApplyLook(done ? _to : _from + (_to - _from) * Easing::Evaluate(_timing.ease, u));
    if (!done) return;
    TransitionPhase finished = _phase;
    // Idle is set before the event fires, so a handler can start another transition without having
    // its phase overwritten here.
    _phase = TransitionPhase::Idle;
    if (finished == TransitionPhase::In)
        onInFinished.Invoke();
    else
        onOutFinished.Invoke();
}

}  // namespace engine
