/*
 * Pairs each setting's name with its member and a default. The defaults repeat the header's member
 * initialisers, so a change to one has to be made in both.
 */
#include "game/voxel/DestructionPreFragmentSettings.h"

#include "engine/data/Fields.h"

namespace Shardwell {

void DestructionPreFragmentSettings::Describe(engine::Fields<DestructionPreFragmentSettings>& f) {
    f.Field("useJobFragmentation", &DestructionPreFragmentSettings::useJobFragmentation, true);
    f.Field("fragSphereRadiusMin", &DestructionPreFragmentSettings::fragSphereRadiusMin, 2.0f);
    f.Field("fragSphereRadiusMax", &DestructionPreFragmentSettings::fragSphereRadiusMax, 5.0f);
    f.Field("fragmentsPerStrength", &DestructionPreFragmentSettings::fragmentsPerStrength, 0.0f);
}

}  // namespace Shardwell
