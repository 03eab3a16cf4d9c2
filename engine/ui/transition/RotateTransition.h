#pragma once
// Turns its object between hiddenEulerAngles and its authored local rotation, interpolating the
// three angles one by one (so a transition can spin through more than half a turn).

#include "engine/core/math/Vector3.h"
#include "engine/ui/transition/Transition.h"

namespace engine {

class RotateTransition : public Transition {
public:
    Vector3 hiddenEulerAngles;

    static void Describe(Fields<RotateTransition>& f);

    Vector3 ShownEulerAngles() const { return _shown; }

protected:
    void CaptureShown() override;
    void ApplyLook(float value) override;

private:
    Vector3 _shown;
};

}  // namespace engine
