#pragma once
// One cell of a shop's grid: a live 3-D preview of its item and the lock and ad marks. The preview is a
// studio (a template with a camera and, for skins, a character) made in the world away from the scene,
// each cell's studio one unit further right per id, whose camera draws into the cell's own render target;
// the cell's raw image shows that target. Without a GL context nothing is drawn, the rest is the same.
// Locked items show the shop's locked material. Only owned cells can be selected; a tap on one tells the
// shop, which equips the item, and the highlight tween plays.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/ui/UiEventHandlers.h"

#include <memory>

namespace engine {
template <typename T>
class Fields;
class ColorTween;
class Material;
class RawImage;
class Renderer;
class RenderTarget;
}  // namespace engine

class ShopManager;
class Skin;

class ShopItemIcon : public engine::Behaviour, public engine::PointerDownHandler {
  public:
    engine::TemplateRef studio;
    engine::Ref<engine::RawImage> skinModelAvatar;
    engine::Ref<engine::GameObject> lockedMark;
    engine::Ref<engine::GameObject> adMark;
    int resolution = 256;

    bool Unlocked = false;
    int SkinID = 0;

    static void Describe(engine::Fields<ShopItemIcon>& f);

    // Sword cell: the sword template shown in the studio.
    void SpawnModel(int ID, const engine::TemplateRef& itemModel, std::shared_ptr<engine::Material> lockedMat,
                    ShopManager* manager);
    // Skin cell: the studio's character dressed in the skin.
    void SpawnSkin(int ID, const Skin& skin, std::shared_ptr<engine::Material> lockedMat, ShopManager* manager);
    void ShowAdIcon();
    void SetUnlocked();
    // Highlights an owned cell; unless calledOnAwake, the shop equips the item first.
    void Select(bool calledOnAwake);
    void Deselect();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDestroy() override;

    engine::GameObject* Model() const { return _model.Get(); }
    engine::GameObject* Mesh() const { return _mesh.Get(); }
    const std::shared_ptr<engine::RenderTarget>& Texture() const { return _texture; }
    bool Highlighted() const;
    // The locked material is what the preview shows now.
    bool ShowsLocked() const;

  private:
    // The render target, the tween, the shop and the studio; false when the studio could not be made.
    bool SetUp(int ID, ShopManager* manager);
    void ShowMaterial(const std::shared_ptr<engine::Material>& material);

    engine::Ref<engine::Renderer> _mr;
    std::shared_ptr<engine::Material> _originalMat;
    std::shared_ptr<engine::Material> _lockedMat;
    std::shared_ptr<engine::RenderTarget> _texture;
    engine::Ref<engine::ColorTween> _colorTween;
    engine::Ref<ShopManager> _shopManager;
    engine::Ref<engine::GameObject> _model;
    engine::Ref<engine::GameObject> _mesh;
};
