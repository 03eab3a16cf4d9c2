/*
 * Connects the studio's camera to a UI image through a shared render target. Awake must run before
 * Present, or the image would be given an empty texture.
 */
#include "game/Scripts/UI/BossPreviewStudio.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RawImage.h"
#include "game/Scripts/Entities/Player.h"

void BossPreviewStudio::Describe(engine::Fields<BossPreviewStudio>& f) {
    f.Field("resolution", &BossPreviewStudio::resolution, 256);
}

void BossPreviewStudio::Awake() {
    // The size is read once here, so changing resolution later does not resize the target.
    _texture = std::make_shared<engine::RenderTarget>(resolution, resolution, 24);
    if (engine::Camera* camera = GetGameObject().GetComponentInChildren<engine::Camera>(true))
        camera->targetTexture = _texture;
}

void BossPreviewStudio::SetShown(bool shown) {
    if (engine::Camera* camera = GetGameObject().GetComponentInChildren<engine::Camera>(true)) camera->SetEnabled(shown);
}

void BossPreviewStudio::Present(engine::RawImage* image) {
    // Applied to the whole hierarchy at each call, because a newly made model may arrive on
    // another layer that the studio's camera does not draw.
    Player::SetGameLayerRecursive(GetGameObject(), GetGameObject().Layer());
    if (image) image->texture = _texture;
}
