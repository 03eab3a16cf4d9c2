#pragma once
// Tweens its object's local scale from `from` to `to`.

#include "engine/core/math/Vector3.h"
#include "engine/ui/tween/Tween.h"

namespace engine {

class ScaleTween : public Tween {
public:
    Vector3 from = Vector3::one;
    Vector3 to = Vector3::one;

    static void Describe(Fields<ScaleTween>& f);

protected:
    void Apply(float value) override;
};

}  // namespace engine
