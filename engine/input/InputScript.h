#pragma once
// A scripted sequence of pointer input for tests and headless runs, laid out frame by frame.
// Each press, release or raw touch takes one frame; MoveTo spreads its motion over the frames it is
// given; Wait leaves frames empty. Frame 0 is the first frame after InputSystem::Play.
//
//   InputScript().Down({270, 300}).MoveTo({270, 600}, 10).Up()   // a ten-frame upward drag

#include "engine/core/math/Vector2.h"
#include "engine/platform/PointerEvents.h"

#include <vector>

namespace engine {

class InputScript {
public:
    struct Step {
        int frame;
        PointerEvent event;
    };

    // The primary pointer (mouse button 0).
    InputScript& Down(Vector2 position);
    InputScript& MoveTo(Vector2 position, int frames = 1);
    InputScript& Up();
    InputScript& Tap(Vector2 position) { return Down(position).Up(); }
    InputScript& Drag(Vector2 from, Vector2 to, int frames) { return Down(from).MoveTo(to, frames).Up(); }
    InputScript& Wait(int frames);
    // One finger's event on its own frame (multi-touch tests).
    InputScript& Touch(int fingerId, PointerPhase phase, Vector2 position);

    const std::vector<Step>& Steps() const { return _steps; }
    // Frames the script spans.
    int Length() const { return _cursor; }
    Vector2 PointerPosition() const { return _position; }

private:
    void Add(const PointerEvent& event) { _steps.push_back({_cursor++, event}); }

    std::vector<Step> _steps;
    int _cursor = 0;
    Vector2 _position;
};

}  // namespace engine
