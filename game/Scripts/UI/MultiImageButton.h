#pragma once
// A button made of several images and texts: each state change fades all of them, down its whole
// subtree, to the state's colour (alpha included, no multiplier), in real time.

#include "engine/data/Fields.h"
#include "engine/ui/Button.h"

class MultiImageButton : public engine::Button {
  public:
    static void Describe(engine::Fields<MultiImageButton>& f) { f.Include<engine::Button>(); }

  protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
};
