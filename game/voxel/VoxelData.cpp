/*
 * Makes grids, checks that size and cell array agree, and converts flat indices to coordinates.
 */
#include "game/voxel/VoxelData.h"

#include <cstdint>
#include <limits>

namespace Shardwell {

VoxelData VoxelData::Empty(Int3 size) {
    VoxelData data(size, nullptr);
    data.Blocks = std::make_shared<VoxelBlocks>(size);
    return data;
}

int VoxelData::CellCount() const {
    if (Size.x < 1 || Size.y < 1 || Size.z < 1) return 0;
    // Multiplied in 64 bits: 2000 x 2000 x 2000 is 8e9, too many for an int, and gives 0.
    int64_t n = int64_t(Size.x) * Size.y * Size.z;
    return n > std::numeric_limits<int>::max() ? 0 : static_cast<int>(n);
}

bool VoxelData::IsValid() const {
    if (!Blocks || Size.x < 0 || Size.y < 0 || Size.z < 0) return false;
    return int64_t(Size.x) * Size.y * Size.z == Blocks->Count();
}

// Inverse of To1D; x and y sides must not be 0. In a 4 x 3 x 2 grid, index 17 has plane 12 and
// remainder 5, so it is (1, 1, 1).
Int3 VoxelData::To3D(int index) const {
    int plane = Size.x * Size.y;
    return Int3{(index % plane) % Size.x, (index % plane) / Size.x, index / plane};
}

std::vector<int> VoxelData::GetVoxels() const {
    std::vector<int> out;
    if (!Blocks) return out;
    out.resize(static_cast<size_t>(Blocks->Count()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = Blocks->IsActive(int(i)) ? 1 : 0;
    return out;
}

VoxelData VoxelData::DeepCopy() const {
    if (!Blocks) return VoxelData(Size, nullptr);
    return VoxelData(Size, Blocks->Clone());
}

}  // namespace Shardwell
