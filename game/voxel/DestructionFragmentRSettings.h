#pragma once
// Fragmentation hits with relative size: a piece is strength * relativeFragmentScale cells long.

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

struct DestructionFragmentRSettings {
    float relativeFragmentScale = 0.5f;

    static void Describe(engine::Fields<DestructionFragmentRSettings>& f);
};

}  // namespace Shardwell
