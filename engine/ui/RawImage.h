#pragma once
// A rectangle showing a whole texture as it is, most often a render target that a camera draws into
// (a shop cell's live preview).

#include "engine/core/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // Shown when set; otherwise `image`; otherwise plain colour.
    std::shared_ptr<RenderTarget> texture;
    std::shared_ptr<UiTexture> image;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Describe(Fields<RawImage>& f);

    void Populate(UiMesh& mesh, const UiBuildContext& context) const override;
    std::shared_ptr<UiTexture> MainTexture() const override { return texture ? nullptr : image; }
    std::shared_ptr<RenderTarget> MainRenderTarget() const override { return texture; }
};

}  // namespace engine
