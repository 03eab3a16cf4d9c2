#pragma once
// The duel's floating stick, on the knob image of a screen-space overlay whose parent is the stick's
// base. A press away from the UI puts the base under the finger; the base is dragged after a finger that
// goes further than stickExtents, so the knob never leaves its circle. Value drives the human fighter's
// sword hand and walk. Works in every state but EndGame; the match flow switches the object off at a kill
// and at the end of a match.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class Joystick : public engine::Behaviour {
  public:
    static constexpr int kTargetFrameRate = 300;

    // x right, y up; length at most 1; zero while released or switched off.
    static inline engine::Vector2 Value;
    static inline bool IsActive = false;

    float stickExtents = 100.0f;  // screen pixels: the circle's radius and the output's divisor
    bool isHidden = true;

    static void Describe(engine::Fields<Joystick>& f);
    static void ResetForTests();

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool IsHidden() const { return isHidden; }

  private:
    void ApplyVisibility();
    void BeginMove();
    void EndMove();
    void DragCircle();

    engine::Ref<engine::Transform> _joystickBase;
    engine::Vector3 _startPosition;
    engine::Vector3 _center;
};

}  // namespace Duel
