/*
 * Registers both length bounds by name; with the defaults 2 and 10, drawn lengths run from 2 to 9.
 */
#include "game/voxel/DestructionFragmentNRSettings.h"

#include "engine/data/Fields.h"

namespace Shardwell {

void DestructionFragmentNRSettings::Describe(engine::Fields<DestructionFragmentNRSettings>& f) {
    f.Field("minFragmentSize", &DestructionFragmentNRSettings::minFragmentSize, 2);
    f.Field("maxFragmentSize", &DestructionFragmentNRSettings::maxFragmentSize, 10);
}

}  // namespace Shardwell
