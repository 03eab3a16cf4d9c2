#pragma once
// A coloured rectangle, optionally showing a sprite: plain, sliced (borders kept, middle stretched) or
// filled, where only fillAmount (0..1, clamped) of it shows, growing from one side or sweeping round.

#include "engine/data/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Simple images: keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;

    static void Describe(Fields<UiImage>& f);

    // Always within 0..1 (a value that is not a number reads 0).
    float FillAmount() const;
    void SetFillAmount(float amount);
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = AssetRef<Sprite>(std::move(s), ""); }

    void Populate(UiMesh& mesh, const UiBuildContext& context) const override;
    std::shared_ptr<UiTexture> MainTexture() const override;
    bool IsRaycastLocationValid(const Vector2& local) const override;

private:
    float _fillAmount = 1.0f;
};

}  // namespace engine
