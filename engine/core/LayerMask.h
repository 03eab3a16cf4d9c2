#pragma once
// A set of layers as 32 bits, bit i for layer i; content stores masks as plain integers.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask FromLayer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }
    // The mask of the named layers; an unknown name adds nothing and is logged.
    static LayerMask GetMask(std::initializer_list<std::string> names);
    // Same as Layers::NameToLayer, where game code expects to find it.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr operator uint32_t() const { return value; }
};

}  // namespace engine
