#pragma once
// Fragmentation hits with relative size: a piece is strength * relativeFragmentScale cells long.

#include "engine/data/Fields.h"

namespace Shardwell {

struct DestructionFragmentRSettings {
    float relativeFragmentScale = 0.5f;

    static void Describe(engine::Fields<DestructionFragmentRSettings>& f) {
        f.Field("relativeFragmentScale", &DestructionFragmentRSettings::relativeFragmentScale, 0.5f);
    }
};

}  // namespace Shardwell
