/*
 * Switches off the world's gravity for its body when enabled, then applies its own vertical
 * acceleration in each physics step.
 */
#include "game/Scripts/_PVP/CustomGravity.h"

#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"

namespace Duel {

void CustomGravity::Describe(engine::Fields<CustomGravity>& f) {
    f.Field("gravity", &CustomGravity::gravity, -9.81f);
}

void CustomGravity::OnEnable() {
    _rb = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetUseGravity(false);
}

void CustomGravity::FixedUpdate() {
    engine::Rigidbody* rb = _rb.Get();
    // A sleeping body is left alone, since a force would wake it and keep it from settling.
    if (!rb || rb->IsKinematic() || rb->IsSleeping()) return;
    rb->AddForce({0.0f, gravity, 0.0f}, engine::ForceMode::Acceleration);
}

}  // namespace Duel
