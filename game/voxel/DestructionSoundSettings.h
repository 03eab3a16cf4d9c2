#pragma once
// Sounds a building's hits would play; only checked at build time against the scene's sound pool.

#include <string>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

struct DestructionSoundSettings {
    std::vector<std::string> collisionClip{"Destruction1"};
    float soundVolumeScale = 100.0f;

    static void Describe(engine::Fields<DestructionSoundSettings>& f);
};

}  // namespace Shardwell
