#pragma once
// Sounds a building's hits would play; only checked at build time against the scene's sound pool.

#include "engine/data/Fields.h"

#include <string>
#include <vector>

namespace Shardwell {

struct DestructionSoundSettings {
    std::vector<std::string> collisionClip{"Destruction1"};
    float soundVolumeScale = 100.0f;

    static void Describe(engine::Fields<DestructionSoundSettings>& f) {
        f.Field("collisionClip", &DestructionSoundSettings::collisionClip, std::vector<std::string>{"Destruction1"});
        f.Field("soundVolumeScale", &DestructionSoundSettings::soundVolumeScale, 100.0f);
    }
};

}  // namespace Shardwell
