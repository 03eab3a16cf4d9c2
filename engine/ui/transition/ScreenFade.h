#pragma once
// A full-screen colour fade: stretches its object over its parent (the canvas) and fades the colour
// of the graphic on it from hiddenColor (clear, by default: its own colour with alpha 0) to the
// colour it was authored with. Callers that wait for it read in.delay + in.duration. While any of it
// shows it takes the pointer, so nothing under the fade is pressed.

#include "engine/core/math/Color.h"
#include "engine/ui/transition/Transition.h"

namespace engine {

class Graphic;

class ScreenFade : public Transition {
public:
    // When its alpha is negative, the authored colour with alpha 0 is used.
    Color hiddenColor{0.0f, 0.0f, 0.0f, -1.0f};
    bool coverScreen = true;

    static void Describe(Fields<ScreenFade>& f);

    void Awake() override;
    // Seconds from TransitionIn until the fade is complete.
    float InTime() const { return in.delay + in.duration; }

protected:
    void CaptureShown() override;
    void ApplyLook(float value) override;

private:
    Color Hidden() const;
    Color _shown = Color::black;
};

}  // namespace engine
