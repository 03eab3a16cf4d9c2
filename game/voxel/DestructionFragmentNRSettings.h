#pragma once
// Fragmentation hits without relative size: each piece draws its length from minFragmentSize up to,
// not including, maxFragmentSize.

#include "engine/data/Fields.h"

namespace Shardwell {

struct DestructionFragmentNRSettings {
    int minFragmentSize = 2;
    int maxFragmentSize = 10;

    static void Describe(engine::Fields<DestructionFragmentNRSettings>& f) {
        f.Field("minFragmentSize", &DestructionFragmentNRSettings::minFragmentSize, 2);
        f.Field("maxFragmentSize", &DestructionFragmentNRSettings::maxFragmentSize, 10);
    }
};

}  // namespace Shardwell
