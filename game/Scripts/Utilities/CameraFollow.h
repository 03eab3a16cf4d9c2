#pragma once
// A finisher preview's camera: it sits at a point between the preview's hero double and victim double
// (the middle point of the way from one to the other) plus an offset, and turns the previewed template.
// Two sets of values: the menu's selection view and the unlock view.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace engine {
template <typename T>
class Fields;
}

class CameraFollow : public engine::Behaviour {
  public:
    engine::Vector3 UnlockPositionOffset, UnlockRotationOffset;
    engine::Vector3 SelectionPositionOffset, SelectionRotationOffset;
    float executionSelectMiddlePoint = 0.5f;  // 0 at the hero double, 1 at the victim
    float executionUnlockMiddlePoint = 0.5f;
    bool isMenu = false;
    engine::Ref<engine::Transform> target, player, enemy;

    static void Describe(engine::Fields<CameraFollow>& f);

    void LateUpdate() override;
    // Frames the finisher template `newTarget` (its doubles are found below it) in the menu's view or not.
    void ChangeTarget(engine::Transform* newTarget, bool menu);
};
