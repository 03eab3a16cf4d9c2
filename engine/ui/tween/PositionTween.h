#pragma once
// Tweens its object's position from `from` to `to`: the anchored position (x, y) and local z of a UI
// object, the local position of any other.

#include "engine/core/math/Vector3.h"
#include "engine/ui/tween/Tween.h"

namespace engine {

class PositionTween : public Tween {
public:
    Vector3 from;
    Vector3 to;

    static void Describe(Fields<PositionTween>& f);

protected:
    void Apply(float value) override;
};

}  // namespace engine
