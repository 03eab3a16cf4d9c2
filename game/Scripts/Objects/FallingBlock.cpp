/*
 * Runs a one-way sequence on a floor block: contact with the hero starts Fall, which blinks the
 * material and then moves the block down frame by frame. Awake has to store the original material
 * first, since the blink alternates with it and ends on it.
 */
#include "game/Scripts/Objects/FallingBlock.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/Scripts/Entities/Player.h"

#include <cmath>

void FallingBlock::Describe(engine::Fields<FallingBlock>& f) {
    f.Field("flashDuration", &FallingBlock::flashDuration, 0.6f);
    f.Field("flashSpeed", &FallingBlock::flashSpeed, 30.0f);
    f.Field("fallSpeed", &FallingBlock::fallSpeed, 6.0f);
    f.Field("flashMat", &FallingBlock::flashMat);
}

void FallingBlock::Awake() {
    _mr = GetComponentInChildren<engine::MeshRenderer>(true);
    if (engine::MeshRenderer* mr = _mr.Get()) _originalMat = mr->SharedMaterial();
}

void FallingBlock::OnCollisionStay(const engine::Collision& collision) {
    // Contact is reported repeatedly while the hero stands here, so this flag keeps later reports
    // from starting further falls.
    if (_falling) return;
    engine::GameObject* other = collision.GetGameObject();
    if (other && other->GetComponent<Player>()) StartRoutine(Fall());
}

engine::Routine FallingBlock::Fall() {
    _falling = true;
    float t = 0.0f;
    engine::MeshRenderer* mr = _mr.Get();
    while (t < flashDuration) {
        t += engine::Time::deltaTime;
        // The sine's sign picks the material. At 30 radians per second a full blink lasts about
        // 0.21 seconds, so 0.6 seconds hold nearly three. The renderer is fetched anew after each
        // wait because it may have gone meanwhile, and without a flashMat the original simply
        // stays.
        if ((mr = _mr.Get())) mr->SetSharedMaterial(std::sin(t * flashSpeed) > 0.0f && flashMat ? flashMat : _originalMat);
        co_await engine::NextFrame();
    }
    if ((mr = _mr.Get())) mr->SetSharedMaterial(_originalMat);
    while (true) {
        engine::Transform& self = GetTransform();
        self.SetPosition(self.Position() + engine::Vector3::down * (fallSpeed * engine::Time::deltaTime));
        co_await engine::NextFrame();
    }
}
