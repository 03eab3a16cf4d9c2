/*
 * Builds the step list by chaining: each event takes the frame at the cursor and advances it,
 * while the last mouse position is kept for the next move or release.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

namespace engine {

InputScript& InputScript::Down(Vector2 position) {
    _position = position;
    Add({PointerSource::Mouse, 0, PointerPhase::Down, position});
    return *this;
}

InputScript& InputScript::MoveTo(Vector2 position, int frames) {
    frames = std::max(1, frames);
    Vector2 from = _position;
    // Starting at 1 makes the last step land on the target: 0 to 100 over 4 frames gives 25, 50,
    // 75, 100.
    for (int i = 1; i <= frames; ++i)
        Add({PointerSource::Mouse, 0, PointerPhase::Move, Vector2::LerpUnclamped(from, position, float(i) / frames)});
    _position = position;
    return *this;
}

InputScript& InputScript::Up() {
    Add({PointerSource::Mouse, 0, PointerPhase::Up, _position});
    return *this;
}

InputScript& InputScript::Wait(int frames) {
    _cursor += std::max(0, frames);
    return *this;
}

InputScript& InputScript::Touch(int fingerId, PointerPhase phase, Vector2 position) {
    Add({PointerSource::Touch, fingerId, phase, position});
    return *this;
}

}  // namespace engine
