#pragma once
// A stand-alone avatar of the hero in one fixed look, drawn live like a shop cell: a studio made 500 units
// above its template's place, whose camera draws into the avatar's own render target.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class Material;
class RawImage;
class RenderTarget;
class SkinnedMesh;
}  // namespace engine

class PlayerIcon : public engine::Behaviour {
  public:
    static constexpr float kStudioLift = 500.0f;

    engine::AssetRef<const engine::SkinnedMesh> skinModelMesh;
    std::shared_ptr<engine::Material> skinModelMat;  // none: the body's own colours
    engine::TemplateRef studio;
    engine::Ref<engine::RawImage> skinModelAvatar;
    int resolution = 256;

    static void Describe(engine::Fields<PlayerIcon>& f);

    void Awake() override;
    // The studio's camera draws only while the avatar can be seen (a hidden start screen costs nothing).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SpawnModel();
    void DestroyModel();

    engine::GameObject* Model() const { return _model.Get(); }
    const std::shared_ptr<engine::RenderTarget>& Texture() const { return _texture; }

  private:
    void DrawStudio(bool draw);

    std::shared_ptr<engine::RenderTarget> _texture;
    engine::Ref<engine::GameObject> _model;
};
