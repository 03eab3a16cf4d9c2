#pragma once
// Base of the screen transitions: an element moves between its hidden look and its shown look (the
// look it was authored with, captured at Awake). TransitionIn jumps to the hidden look, waits
// in.delay, then eases to the shown look over in.duration; TransitionOut waits out.delay in the look
// it has, then eases to the hidden look over out.duration. The end look is applied exactly when the
// time is up, then onInFinished or onOutFinished is called.
//
// Elements play their transition in whenever they are enabled (playInOnEnable); startHidden gives
// an element that waits to be played (a lid that closes when hit) its hidden look from the start.
// Time is scaled game time unless realTime is set (or the caller asks per call), so a window that
// closes while game time is stopped still animates.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/tween/Easing.h"

namespace engine {

template <typename T>
class Fields;

struct TransitionTiming {
    float delay = 0.0f;
    float duration = 0.3f;
    Ease ease = Ease::EaseOut;

    static void Describe(Fields<TransitionTiming>& f);
};

enum class TransitionPhase { Idle, In, Out };

class Transition : public Behaviour {
public:
    TransitionTiming in{0.0f, 0.3f, Ease::EaseOut};
    TransitionTiming out{0.0f, 0.3f, Ease::EaseIn};
    bool playInOnEnable = true;
    bool startHidden = false;
    bool realTime = false;
    Event<void()> onInFinished;
    Event<void()> onOutFinished;

    static void Describe(Fields<Transition>& f);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void TransitionIn() { TransitionIn(realTime); }
    void TransitionIn(bool useRealTime);
    void TransitionOut() { TransitionOut(realTime); }
    void TransitionOut(bool useRealTime);
    void ShowInstantly();
    void HideInstantly();

    TransitionPhase Phase() const { return _phase; }
    bool IsPlaying() const { return _phase != TransitionPhase::Idle; }
    // 0 hidden .. 1 shown, before easing.
    float Progress() const { return _value; }

protected:
    // Records the authored (shown) look; called once, at Awake.
    virtual void CaptureShown() = 0;
    // 0 is the hidden look, 1 the shown look; eased values may overshoot.
    virtual void ApplyLook(float value) = 0;

private:
    void Begin(TransitionPhase phase, const TransitionTiming& timing, float from, float to, bool useRealTime);
    void EnsureCaptured();

    TransitionPhase _phase = TransitionPhase::Idle;
    TransitionTiming _timing;
    float _from = 0.0f;
    float _to = 1.0f;
    float _value = 1.0f;
    float _elapsed = 0.0f;
    bool _runRealTime = false;
    bool _captured = false;
};

}  // namespace engine
