/*
 * Resets Input when created and destroyed, and each frame posts the script's due events before
 * Input latches the queue, so they count in that same frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() { Input::Reset(); }

InputSystem::~InputSystem() { Input::Reset(); }

void InputSystem::Play(InputScript script) {
    _script = std::move(script);
    _next = 0;
    _frame = 0;
}

void InputSystem::BeginFrame() {
    const auto& steps = _script.Steps();
    while (_next < steps.size() && steps[_next].frame <= _frame) PointerEvents::Post(steps[_next++].event);
    ++_frame;
    Input::BeginFrame();
}

}  // namespace engine
