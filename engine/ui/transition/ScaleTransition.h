#pragma once
// Scales its object between hiddenScale (nothing, by default) and its authored local scale.

#include "engine/core/math/Vector3.h"
#include "engine/ui/transition/Transition.h"

namespace engine {

class ScaleTransition : public Transition {
public:
    Vector3 hiddenScale = Vector3::zero;

    static void Describe(Fields<ScaleTransition>& f);

    Vector3 ShownScale() const { return _shown; }

protected:
    void CaptureShown() override;
    void ApplyLook(float value) override;

private:
    Vector3 _shown = Vector3::one;
};

}  // namespace engine
