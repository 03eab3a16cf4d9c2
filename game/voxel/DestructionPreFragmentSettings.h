#pragma once
// Pre-calculated fragments: whether hits search for them on a job, and the carving sphere radii (grid
// cells), which also size a hit in fragments: left to themselves, a searched hit releases strength x
// collisionStrength / mean radius fragments and an unsearched one fragments worth strength x
// collisionStrength cells. fragmentsPerStrength, when above 0, says it plainly instead: strength x it
// fragments either way.

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

struct DestructionPreFragmentSettings {
    bool useJobFragmentation = true;
    float fragSphereRadiusMin = 2.0f;
    float fragSphereRadiusMax = 5.0f;
    float fragmentsPerStrength = 0.0f;  // 0: sized through collisionStrength as above

    static void Describe(engine::Fields<DestructionPreFragmentSettings>& f);
};

}  // namespace Shardwell
