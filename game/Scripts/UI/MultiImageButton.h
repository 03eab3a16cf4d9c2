#pragma once
// A button made of several images and texts: each state change fades all of them, down its whole
// subtree, to the state's colour (alpha included, no multiplier), in real time.

#include "engine/ui/Button.h"

namespace engine {
template <typename T>
class Fields;
}

class MultiImageButton : public engine::Button {
  public:
    static void Describe(engine::Fields<MultiImageButton>& f);

  protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
};
