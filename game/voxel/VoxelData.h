#pragma once
// A box-shaped voxel grid: its size and its cells in flat order, index = x + X * (y + Y * z).
// Copying a VoxelData shares the cells (a voxel object's reset copy relies on it); DeepCopy makes a new
// array.

#include "game/voxel/Int3.h"
#include "game/voxel/VoxelBlocks.h"

#include <memory>
#include <vector>

namespace Shardwell {

struct VoxelData {
    Int3 Size;
    std::shared_ptr<VoxelBlocks> Blocks;

    VoxelData() = default;
    VoxelData(Int3 size, std::shared_ptr<VoxelBlocks> blocks) : Size(size), Blocks(std::move(blocks)) {}
    // A grid of the given size with every cell empty.
    static VoxelData Empty(Int3 size);

    // X * Y * Z, or 0 for a size with a side below 1.
    int CellCount() const;
    // The cells exist and their count matches the size.
    bool IsValid() const;

    int To1D(int x, int y, int z) const { return x + Size.x * (y + Size.y * z); }
    Int3 To3D(int index) const;
    bool Contains(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < Size.x && y < Size.y && z < Size.z;
    }

    // One int per cell in flat order: 1 for a filled cell, 0 for an empty one.
    std::vector<int> GetVoxels() const;

    VoxelData DeepCopy() const;
};

}  // namespace Shardwell
