#pragma once
// One cell of a voxel grid: a colour (channels 0..1) and whether the cell is filled.

#include "engine/core/math/Color.h"

namespace Shardwell {

struct Voxel {
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    bool active = false;

    // The empty cell: black, alpha 1, not active. Clearing a cell writes exactly this.
    constexpr Voxel() = default;
    // color255 is on the file's 0..255 scale: each of r, g, b becomes (truncated integer AND 255) / 255;
    // alpha is always 1, whatever the file said.
    Voxel(const engine::Color& color255, bool isActive)
        : color{Channel(color255.r), Channel(color255.g), Channel(color255.b), 1.0f}, active(isActive) {}

    static constexpr Voxel Empty() { return Voxel(); }

private:
    static float Channel(float c) {
        // Out-of-range and NaN channels would make the truncation undefined: they saturate (NaN reads 0).
        int whole = 0;
        if (c >= 2147483648.0f)
            whole = 2147483647;
        else if (c < -2147483648.0f)
            whole = -2147483647 - 1;
        else if (c == c)
            whole = static_cast<int>(c);
        return static_cast<float>(whole & 255) / 255.0f;
    }
};

}  // namespace Shardwell
