/*
 * Switches the body's world gravity off once in Awake, then applies its own pull every physics
 * step.
 */
#include "game/Scripts/Utilities/CustomGravity.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"

void CustomGravity::Describe(engine::Fields<CustomGravity>& f) { f.Field("gravity", &CustomGravity::gravity, -9.81f); }

void CustomGravity::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* rb = _rb.Get())
        rb->SetUseGravity(false);
    else
        engine::Log::Error("CustomGravity on '{}': the object has no Rigidbody to pull", GetGameObject().Name());
}

void CustomGravity::FixedUpdate() {
    // Acceleration mode ignores mass: at -9.81 heavy and light bodies alike gain 9.81 m/s downward
    // each second.
    if (engine::Rigidbody* rb = _rb.Get()) rb->AddForce({0.0f, gravity, 0.0f}, engine::ForceMode::Acceleration);
}
