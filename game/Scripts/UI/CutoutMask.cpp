/*
 * Switches the stencil test inherited from the enclosing masks to not-equal and passes every other
 * stencil setting through unchanged.
 */
#include "game/Scripts/UI/CutoutMask.h"

#include "engine/data/Fields.h"

void CutoutMask::Describe(engine::Fields<CutoutMask>& f) {
    f.Include<engine::UiImage>();
}

engine::UiStencil CutoutMask::ModifyStencil(const engine::UiStencil& fromMasks) const {
    engine::UiStencil inverted = fromMasks;
    inverted.compare = engine::UiStencilCompare::NotEqual;
    return inverted;
}
