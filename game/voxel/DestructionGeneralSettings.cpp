/*
 * Registers the general hit settings by name for the engine's field data. Each default repeats the
 * member's initialiser in the header, so a change to one has to be made in both.
 */
#include "game/voxel/DestructionGeneralSettings.h"

#include "engine/data/Fields.h"

namespace Shardwell {

void DestructionGeneralSettings::Describe(engine::Fields<DestructionGeneralSettings>& f) {
    f.Field("minCollisionMag", &DestructionGeneralSettings::minCollisionMag, 0.35f);
    f.Field("collisionStrength", &DestructionGeneralSettings::collisionStrength, 30.0f);
    f.Field("collisionForce", &DestructionGeneralSettings::collisionForce, 0.1f);
    f.Field("physicsOnCollision", &DestructionGeneralSettings::physicsOnCollision, false);
    f.Field("maxVoxelDistance", &DestructionGeneralSettings::maxVoxelDistance, 10.0f);
}

}  // namespace Shardwell
