/*
 * Adds a small turn each frame, scaled by frame time.
 */
#include "game/Scripts/Utilities/Rotator.h"

#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/core/math/Quaternion.h"

void Rotator::Describe(engine::Fields<Rotator>& f) { f.Field("rotation", &Rotator::rotation); }

void Rotator::Update() {
    engine::Transform& t = GetTransform();
    // Multiplying on the right turns about the object's own axes; 90 degrees per second over 0.02
    // s adds 1.8.
    t.SetLocalRotation(t.LocalRotation() * engine::Quaternion::Euler(rotation * engine::Time::deltaTime));
}
