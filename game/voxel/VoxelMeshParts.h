#pragma once
// A voxel mesh held as parts: per axis, one part for each band of kBandSlices consecutive slices (axis 0's
// bands first, then 1, 2). Together the parts are the grid's whole mesh, quad for quad in the order of a
// single mesh; a part's triangle indices count from its own first vertex. After a hit only the parts whose
// slices changed are made again: the others are the very objects the last build handed out, so whoever
// draws them needs to upload only the parts flagged rebuilt.

#include "game/voxel/VoxelMeshData.h"

#include "engine/core/math/Bounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Shardwell {

struct VoxelMeshParts {
    static constexpr int kBandSlices = 8;

    std::vector<std::shared_ptr<const VoxelMeshData>> parts;  // never null; a part may be empty
    std::vector<uint8_t> rebuilt;                             // per part: made by this build
    engine::Bounds bounds;                                    // of every part

    int QuadCount() const;
    bool IsEmpty() const { return QuadCount() == 0; }
    int RebuiltCount() const;
    // The parts as one mesh, the same as a single build of the grid gives.
    VoxelMeshData Join(bool use32BitInt) const;
};

}  // namespace Shardwell
