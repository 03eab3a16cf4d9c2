#pragma once
// One cell of the mesher's input and of its per-slice face mask.

#include "engine/core/math/Color.h"

#include <fmt/format.h>

#include <string>

namespace Shardwell {

struct TempBlock {
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    int active = 0;  // 1 for a filled input cell
    int normal = 0;  // 0 no face; -1 face of a filled cell below the plane, +1 of one above it

    // Same normal and colours equal under the engine's colour tolerance; active takes no part.
    bool Equals(const TempBlock& other) const { return normal == other.normal && color == other.color; }

    std::string ToString() const {
        return fmt::format("Color: RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f}), Active: {}, Normal: {}", color.r,
                           color.g, color.b, color.a, active, normal);
    }
};

}  // namespace Shardwell
