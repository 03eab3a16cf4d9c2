/*
 * Spawns a studio from a template and shows its camera's picture on a RawImage. Awake builds the
 * studio, enabling and disabling switch its camera, and destruction removes it. The render target
 * links the two sides: the camera writes it and the avatar displays it.
 */
#include "game/Scripts/UI/PlayerIcon.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/RenderTarget.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "game/Scripts/Entities/Player.h"

void PlayerIcon::Describe(engine::Fields<PlayerIcon>& f) {
    f.Field("skinModelMesh", &PlayerIcon::skinModelMesh);
    f.Field("skinModelMat", &PlayerIcon::skinModelMat);
    f.Field("studio", &PlayerIcon::studio);
    f.Field("skinModelAvatar", &PlayerIcon::skinModelAvatar);
    f.Field("resolution", &PlayerIcon::resolution, 256);
    f.Method("DestroyModel", &PlayerIcon::DestroyModel);
}

void PlayerIcon::Awake() { SpawnModel(); }

void PlayerIcon::OnEnable() { DrawStudio(true); }

void PlayerIcon::OnDisable() { DrawStudio(false); }

void PlayerIcon::OnDestroy() { DestroyModel(); }

void PlayerIcon::DrawStudio(bool draw) {
    if (engine::GameObject* model = _model.Get())
        if (engine::Camera* camera = model->GetComponentInChildren<engine::Camera>(true)) camera->SetEnabled(draw);
}

void PlayerIcon::SpawnModel() {
    // Removes any earlier studio, so calling this again replaces the model instead of adding a
    // second.
    DestroyModel();
    _texture = std::make_shared<engine::RenderTarget>(resolution, resolution, 32);
    // Assigned before the studio check, so the avatar has its own target even when no studio is
    // set.
    if (engine::RawImage* avatar = skinModelAvatar.Get()) avatar->texture = _texture;
    if (!studio) return;
    engine::GameObject* model = engine::Instantiate(studio);
    if (!model) return;
    _model = model;
    Player::SetGameLayerRecursive(*model, model->Layer());
    engine::Transform& t = model->GetTransform();
    t.SetPosition(t.Position() + engine::Vector3::up * kStudioLift);
    if (engine::Camera* camera = model->GetComponentInChildren<engine::Camera>(true)) {
        camera->targetTexture = _texture;
        // Matches the camera to the component's present state; DrawStudio handles later changes.
        camera->SetEnabled(IsActiveAndEnabled());
    }
    if (auto* mr = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
        if (skinModelMesh) mr->SetSharedMesh(skinModelMesh.Shared());
        mr->SetSharedMaterial(skinModelMat ? skinModelMat : engine::SkinnedMeshRenderer::DefaultMaterial());
    }
}

void PlayerIcon::DestroyModel() {
    if (engine::GameObject* model = _model.Get()) engine::Destroy(model);
    // Cleared at once, so Model() returns null and a repeated call does nothing.
    _model = nullptr;
}
