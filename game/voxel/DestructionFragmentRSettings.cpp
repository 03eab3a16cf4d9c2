/*
 * Registers the scale by name; at the default 0.5, strength 8 gives pieces 4 cells long.
 */
#include "game/voxel/DestructionFragmentRSettings.h"

#include "engine/data/Fields.h"

namespace Shardwell {

void DestructionFragmentRSettings::Describe(engine::Fields<DestructionFragmentRSettings>& f) {
    f.Field("relativeFragmentScale", &DestructionFragmentRSettings::relativeFragmentScale, 0.5f);
}

}  // namespace Shardwell
