#pragma once
// Pre-calculated fragments: whether hits search for them on a job, and the carving sphere radii (grid
// cells), which also size a hit in fragments.

#include "engine/data/Fields.h"

namespace Shardwell {

struct DestructionPreFragmentSettings {
    bool useJobFragmentation = true;
    float fragSphereRadiusMin = 2.0f;
    float fragSphereRadiusMax = 5.0f;

    static void Describe(engine::Fields<DestructionPreFragmentSettings>& f) {
        f.Field("useJobFragmentation", &DestructionPreFragmentSettings::useJobFragmentation, true);
        f.Field("fragSphereRadiusMin", &DestructionPreFragmentSettings::fragSphereRadiusMin, 2.0f);
        f.Field("fragSphereRadiusMax", &DestructionPreFragmentSettings::fragSphereRadiusMax, 5.0f);
    }
};

}  // namespace Shardwell
