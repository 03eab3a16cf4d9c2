#pragma once
// How hard a hit must be to count, how much it takes, how hard debris is pushed, and how far it reaches.

#include "engine/data/Fields.h"

namespace Shardwell {

struct DestructionGeneralSettings {
    float minCollisionMag = 0.35f;   // a hit must be stronger than this
    float collisionStrength = 30.0f;  // cells (or fragment budget) per unit of strength
    float collisionForce = 0.1f;      // impulse on debris, along the hit normal
    bool physicsOnCollision = false;  // the building becomes a body at its first hit
    float maxVoxelDistance = 10.0f;   // reach of a hit, in grid cells

    static void Describe(engine::Fields<DestructionGeneralSettings>& f) {
        f.Field("minCollisionMag", &DestructionGeneralSettings::minCollisionMag, 0.35f);
        f.Field("collisionStrength", &DestructionGeneralSettings::collisionStrength, 30.0f);
        f.Field("collisionForce", &DestructionGeneralSettings::collisionForce, 0.1f);
        f.Field("physicsOnCollision", &DestructionGeneralSettings::physicsOnCollision, false);
        f.Field("maxVoxelDistance", &DestructionGeneralSettings::maxVoxelDistance, 10.0f);
    }
};

}  // namespace Shardwell
