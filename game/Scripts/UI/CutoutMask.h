#pragma once
// An image drawn only outside the shape of the mask it sits under: under the animated transition cutout
// it is the full-screen cover with a hole, which the cutout's size opens and closes. Hit testing follows
// the same shape, so the hole lets touches through and the cover takes them.

#include "engine/ui/UiImage.h"

namespace engine {
template <typename T>
class Fields;
}

class CutoutMask : public engine::UiImage {
  public:
    static void Describe(engine::Fields<CutoutMask>& f);

    engine::UiStencil ModifyStencil(const engine::UiStencil& fromMasks) const override;
};
