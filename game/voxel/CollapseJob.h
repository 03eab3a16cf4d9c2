#pragma once
// The flood fill behind collapse: splits a grid's active cells into face-connected groups. Each group is
// written as its cells in the order the fill reached them (neighbours tried +x, +y, +z, -x, -y, -z),
// followed by -1; groups come in the order of their first cell in flat order. A grid with no active cell
// gives the single value X * Y * Z.
//
// The fill keeps a mark per cell, so a pass costs one visit per cell and six per active cell.

#include "game/voxel/Int3.h"
#include "game/voxel/VoxelBlocks.h"

#include <vector>

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeList.h"

namespace Shardwell {

struct CollapseJob {
    engine::NativeArray<int> voxels;      // 1 active, 0 empty, flat order; read only
    // Instead of voxels: the grid's colour-id pages as they were at the start (0 is an empty cell), turned
    // into voxels on the worker, so that starting a pass costs the main thread one pointer per page.
    std::vector<VoxelBlocks::IdPage> pages;
    int cellCount = 0;
    engine::NativeList<int> sortedVoxels;  // the output
    Int3 size;
    int left = 0;  // active cells at the start

    void Execute();
};

}  // namespace Shardwell
