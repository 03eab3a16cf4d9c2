#pragma once
// Base of the UI value tweens: a factor that runs from 0 to 1 (forward) or back (reverse) over
// `duration`, shaped by `ease`, after waiting `delay`. The component's enabled switch is its
// play switch: a tween runs while enabled (and its object active), and every start of a run - being
// enabled, ResetToBeginning, Restart - waits the delay again. Once stops at the end, applies the end
// value exactly, disables itself and calls onFinished; Loop starts again from the beginning; PingPong
// turns round at each end. Time is scaled game time unless ignoreTimeScale.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/tween/Easing.h"

namespace engine {

template <typename T>
class Fields;

enum class TweenStyle { Once, Loop, PingPong };

class Tween : public Behaviour {
public:
    float duration = 1.0f;
    float delay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    Event<void()> onFinished;

    static void Describe(Fields<Tween>& f);

    void OnEnable() override;
    void Update() override;

    // Enables the tween, running toward 1 (or 0). Does not move the factor or restart the delay of a
    // tween already running.
    void PlayForward();
    void PlayReverse();
    // The factor back to the start of the current direction, applied at once; the delay counts again.
    void ResetToBeginning();
    // ResetToBeginning and PlayForward.
    void Restart();
    // Sets the factor and applies it, without changing whether it runs.
    void Sample(float factor);

    float Factor() const { return _factor; }
    bool IsForward() const { return _direction > 0; }
    bool IsWaiting() const { return _delayLeft > 0.0f; }

protected:
    // `value` is the eased factor (it may leave 0..1 for overshooting curves).
    virtual void Apply(float value) = 0;

private:
    float _factor = 0.0f;
    int _direction = 1;
    float _delayLeft = 0.0f;
};

}  // namespace engine
