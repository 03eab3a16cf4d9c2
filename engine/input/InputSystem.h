#pragma once
// The input module's place in the frame: at each frame's start it posts the frame's scripted
// events, if a script is playing, then latches everything queued (window or injected) into Input.

#include "engine/core/Subsystem.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputSystem : public Subsystem {
public:
    // Starts from a clean Input: nothing held, nothing queued.
    InputSystem();
    ~InputSystem() override;

    void BeginFrame() override;

    // Replaces any script playing; its frame 0 is the next frame.
    void Play(InputScript script);
    bool IsPlaying() const { return _frame < _script.Length(); }

private:
    InputScript _script;
    size_t _next = 0;
    int _frame = 0;
};

}  // namespace engine
