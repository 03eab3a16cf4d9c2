#pragma once
// Fades its object and everything below it through a canvas group's alpha (added when missing),
// between hiddenAlpha (0) and the group's authored alpha. While hidden the subtree takes no pointer.

#include "engine/ui/transition/Transition.h"

namespace engine {

class CanvasGroup;

class FadeTransition : public Transition {
public:
    float hiddenAlpha = 0.0f;

    static void Describe(Fields<FadeTransition>& f);

protected:
    void CaptureShown() override;
    void ApplyLook(float value) override;

private:
    CanvasGroup& Group();
    float _shown = 1.0f;
    bool _blocksRaycasts = true;
};

}  // namespace engine
