#pragma once
// The hitscan shot of the gun guards and sentries: a horizontal ray at muzzle height toward the target,
// a tracer to where it struck, one damage to a Hittable it hit.

#include "engine/core/LayerMask.h"
#include "engine/core/math/Vector3.h"

namespace engine {
class Behaviour;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class GunShot {
  public:
    static constexpr float kRange = 100.0f;
    static constexpr float kTracerSeconds = 0.06f;  // how long the tracer line stays

    // `shooter` owns the tracer's hide; `muzzle` gives the origin (and its parent the aim when nothing
    // is hit). Returns true when the ray struck something.
    static bool Fire(engine::Behaviour& shooter, engine::ParticleSystem* muzzle, engine::LineRenderer* tracer,
                     const engine::Vector3& target, engine::LayerMask mask, bool sound);
};
