#pragma once
// Fragmentation hits without relative size: each piece draws its length from minFragmentSize up to,
// not including, maxFragmentSize.

namespace engine {
template <typename T>
class Fields;
}

namespace Shardwell {

struct DestructionFragmentNRSettings {
    int minFragmentSize = 2;
    int maxFragmentSize = 10;

    static void Describe(engine::Fields<DestructionFragmentNRSettings>& f);
};

}  // namespace Shardwell
