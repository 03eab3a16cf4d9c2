/*
 * Pairs each sound setting's name with its member and a default equal to the header's initialiser;
 * change both together.
 */
#include "game/voxel/DestructionSoundSettings.h"

#include "engine/data/Fields.h"

namespace Shardwell {

void DestructionSoundSettings::Describe(engine::Fields<DestructionSoundSettings>& f) {
    f.Field("collisionClip", &DestructionSoundSettings::collisionClip,
            std::vector<std::string>{"Destruction1"});
    f.Field("soundVolumeScale", &DestructionSoundSettings::soundVolumeScale, 100.0f);
}

}  // namespace Shardwell
