#pragma once
// Pre-calculated fragments: whether hits search for them on a job, and the carving sphere radii (grid
// cells), which also size a hit in fragments.

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

struct DestructionPreFragmentSettings {
    bool useJobFragmentation = true;
    float fragSphereRadiusMin = 2.0f;
    float fragSphereRadiusMax = 5.0f;

    static void Describe(engine::Fields<DestructionPreFragmentSettings>& f);
};

}  // namespace Shardwell
