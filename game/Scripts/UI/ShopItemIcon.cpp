/*
 * Builds a shop cell's preview and switches it between locked, unlocked and highlighted.
 * SpawnModel and SpawnSkin both go through SetUp first, then add a model or dress the studio's
 * character, and remember the renderer and its real material if a locked one is given. SetUnlocked
 * puts that material back and opens the way for Select, which does nothing before it. The
 * highlight has no flag of its own: the colour tween being enabled is the highlight.
 */
#include "game/Scripts/UI/ShopItemIcon.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/tween/ColorTween.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/ShopManager.h"

void ShopItemIcon::Describe(engine::Fields<ShopItemIcon>& f) {
    f.Field("studio", &ShopItemIcon::studio);
    f.Field("skinModelAvatar", &ShopItemIcon::skinModelAvatar);
    f.Field("lockedMark", &ShopItemIcon::lockedMark);
    f.Field("adMark", &ShopItemIcon::adMark);
    f.Field("resolution", &ShopItemIcon::resolution, 256);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

bool ShopItemIcon::SetUp(int ID, ShopManager* manager) {
    _texture = std::make_shared<engine::RenderTarget>(resolution, resolution, 32);
    if (engine::RawImage* avatar = skinModelAvatar.Get()) avatar->texture = _texture;
    _colorTween = GetGameObject().GetComponentInChildren<engine::ColorTween>(true);
    _shopManager = manager;
    SkinID = ID;
    // The texture, tween, shop and id are already set here, so a cell without a studio can still
    // be unlocked and selected; it only lacks a preview.
    if (!studio) {
        engine::Log::Error("ShopItemIcon on '{}': field 'studio' is empty", GetGameObject().Name());
        return false;
    }
    // Each id's studio stands apart from the others, to the right of the template's place.
    engine::GameObject* model = engine::Instantiate(studio);
    if (!model) return false;
    _model = model;
    // The studio's own layer all through, for its camera alone (copies inside it keep their own).
    Player::SetGameLayerRecursive(*model, model->Layer());
    engine::Transform& t = model->GetTransform();
    // The + 1 keeps id 0 off the template's own place: id 0 stands 1 unit to the right, id 3
    // stands 4.
    t.SetPosition(t.Position() + engine::Vector3::right * static_cast<float>(ID + 1));
    if (engine::Camera* camera = model->GetComponentInChildren<engine::Camera>(true)) camera->targetTexture = _texture;
    return true;
}

// A null material gives a skinned renderer the default one, while any other renderer keeps what it
// has.
void ShopItemIcon::ShowMaterial(const std::shared_ptr<engine::Material>& material) {
    if (engine::Renderer* r = _mr.Get()) {
        if (material)
            r->SetSharedMaterial(material);
        else if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r))
            skinned->SetSharedMaterial(engine::SkinnedMeshRenderer::DefaultMaterial());
    }
}

void ShopItemIcon::SpawnModel(int ID, const engine::TemplateRef& itemModel, std::shared_ptr<engine::Material> lockedMat,
                              ShopManager* manager) {
    if (!SetUp(ID, manager) || !itemModel) return;
    // As a child of the studio, the item's local position and scale below are relative to it.
    engine::GameObject* sword = engine::Instantiate(itemModel, &_model->GetTransform());
    if (!sword) return;
    _mesh = sword;
    engine::Transform& t = sword->GetTransform();
    t.SetLocalPosition({0.13f, 1.35f, 0.0f});
    t.SetLocalScale(t.LocalScale() / 3.5f);
    // Without a locked material _mr and _lockedMat stay empty, so SetUnlocked changes only the
    // marks and ShowsLocked is false.
    if (!lockedMat) return;
    _mr = sword->GetComponentInChildren<engine::Renderer>(true);
    if (!_mr) return;
    // Must be read before ShowMaterial replaces it, or unlocking would bring back the locked look.
    _originalMat = _mr->SharedMaterial();
    _lockedMat = std::move(lockedMat);
    ShowMaterial(_lockedMat);
}

void ShopItemIcon::SpawnSkin(int ID, const Skin& skin, std::shared_ptr<engine::Material> lockedMat, ShopManager* manager) {
    if (!SetUp(ID, manager)) return;
    auto* mr = _model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!mr) {
        engine::Log::Error("ShopItemIcon on '{}': the studio '{}' holds no skinned character", GetGameObject().Name(),
                           _model->Name());
        return;
    }
    // A skin without a mesh keeps the studio character's own and changes only the material.
    if (skin.Mesh) mr->SetSharedMesh(skin.Mesh.Shared());
    mr->SetSharedMaterial(skin.Material ? skin.Material : engine::SkinnedMeshRenderer::DefaultMaterial());
    _mr = mr;
    if (!lockedMat) return;
    // Taken after the skin's material is set, so unlocking returns to the skin and not to the
    // studio's material.
    _originalMat = mr->SharedMaterial();
    _lockedMat = std::move(lockedMat);
    ShowMaterial(_lockedMat);
}

void ShopItemIcon::ShowAdIcon() {
    Show(lockedMark, false);
    Show(adMark, true);
}

void ShopItemIcon::SetUnlocked() {
    Unlocked = true;
    if (_lockedMat) ShowMaterial(_originalMat);
    Show(lockedMark, false);
    Show(adMark, false);
}

void ShopItemIcon::Select(bool calledOnAwake) {
    if (!Unlocked) return;
    // With calledOnAwake the cell is only highlighted and the shop is not told.
    if (!calledOnAwake)
        if (ShopManager* shop = _shopManager.Get()) shop->ItemSelected(SkinID);
    if (engine::ColorTween* tween = _colorTween.Get()) {
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void ShopItemIcon::Deselect() {
    engine::ColorTween* tween = _colorTween.Get();
    if (!Unlocked || !tween || !tween->Enabled()) return;
    // The tween may stand anywhere between its colours, so the starting colour is put back by
    // hand.
    if (engine::Graphic* g = tween->Target()) g->color = tween->from;
    tween->SetEnabled(false);
}

bool ShopItemIcon::Highlighted() const {
    engine::ColorTween* tween = _colorTween.Get();
    return tween && tween->Enabled();
}

bool ShopItemIcon::ShowsLocked() const {
    engine::Renderer* r = _mr.Get();
    return r && _lockedMat && r->SharedMaterial() == _lockedMat;
}

void ShopItemIcon::OnPointerDown(engine::PointerEventData&) {
    if (_shopManager) Select(false);
}

void ShopItemIcon::OnDestroy() {
    // The studio was instantiated without this cell as its parent, so it has to be destroyed
    // explicitly along with the cell.
    if (engine::GameObject* mesh = _mesh.Get()) engine::Destroy(mesh);
    if (engine::GameObject* model = _model.Get()) engine::Destroy(model);
}
