#pragma once
// A merged rectangle as the fast mesher keeps it between meshings: where it starts on its slice, its
// extents and its colour id, in 12 bytes. The slice (axis d and slice s) is known from where it is kept;
// corners, normal and colour are made only when the mesh is written.

#include <cstdint>

namespace Shardwell {

struct PackedQuad {
    uint16_t a = 0, b = 0;  // start cell along u and v (u = d + 1, v = d + 2, mod 3)
    uint16_t w = 0, h = 0;  // extents along u and v
    uint16_t id = 0;        // colour id of the grid's palette (VoxelBlocks::ColorId)
    int16_t normal = 0;     // -1: face of a filled cell below the plane (faces +d); +1: above it (faces -d)
};

// Sides up to this many cells fit a PackedQuad's fields; longer grids are meshed by the plain path.
inline constexpr int kMaxPackedSide = 65535;

}  // namespace Shardwell
