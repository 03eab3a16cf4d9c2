#pragma once
// The greedy mesher in its plainest form, cell by cell, with no shortcut: the yardstick the
// real mesher is compared with quad for quad. Slow on purpose.

#include "game/voxel/MeshQuad.h"
#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"

#include <vector>

namespace ShardwellTest {

// Axes 0, 1, 2 in order, slices -1 .. Size[d] - 1 in order: the order of the Safe variant and of the
// Normal and Fast variants run on one worker.
std::vector<Shardwell::MeshQuad> ReferenceQuads(const Shardwell::VoxelData& grid);

// The quad-to-mesh rule, written out again here.
Shardwell::VoxelMeshData ReferenceMesh(const std::vector<Shardwell::MeshQuad>& quads);

}  // namespace ShardwellTest
