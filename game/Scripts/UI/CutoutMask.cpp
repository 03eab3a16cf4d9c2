/*
 * Flips the stencil comparison to NotEqual and keeps the masks' other stencil settings.
 */
#include "game/Scripts/UI/CutoutMask.h"

engine::UiStencil CutoutMask::ModifyStencil(const engine::UiStencil& fromMasks) const {
    engine::UiStencil inverted = fromMasks;
    inverted.compare = engine::UiStencilCompare::NotEqual;
    return inverted;
}
