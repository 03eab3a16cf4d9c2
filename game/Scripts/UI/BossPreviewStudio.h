#pragma once
// A small studio away from the level where the start screen's coming boss stands: its camera draws the
// boss display below it into a render target of its own, which the strip's boss icon shows beside
// itself, as the shop cells show their models. Headless the studio and its model exist and nothing is
// drawn.

#include "engine/core/Behaviour.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class RawImage;
class RenderTarget;
}  // namespace engine

class BossPreviewStudio : public engine::Behaviour {
  public:
    int resolution = 256;

    static void Describe(engine::Fields<BossPreviewStudio>& f);

    void Awake() override;

    // After the display made its model: the model joins the studio's layer (its camera alone sees it)
    // and `image` shows what the camera draws.
    void Present(engine::RawImage* image);
    // Whether the camera draws: only while the strip that shows its picture is up.
    void SetShown(bool shown);

    const std::shared_ptr<engine::RenderTarget>& Texture() const { return _texture; }

  private:
    std::shared_ptr<engine::RenderTarget> _texture;
};
