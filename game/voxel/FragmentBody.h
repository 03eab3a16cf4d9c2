#pragma once
// What the two fragment bodies (VoxelFragment, VoxelStruct) build alike: the body's own small grid from
// its voxel list, and the mesh child that shows it and gives it a convex collider.
//
// Body grid: the voxels are shifted so the piece's minimum corner is cell (0, 0, 0); each side is the
// largest shifted coordinate + 1, but at least 2 cells, so even a single voxel gets a 2 x 2 x 2 grid.
// Mesh child: "VoxelModel 1" at the body's origin, turned -90 degrees about x (the grid's z-up becomes the
// scene's y-up), so the body's origin is the centre of its grid's cell (0, 0, 0).

#include "game/voxel/Int3.h"
#include "game/voxel/PlacedVoxel.h"
#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <memory>
#include <span>

namespace Shardwell {

class FragmentBody {
public:
    // No body grid side may exceed this (bodies come from grids of at most 256 per side).
    static constexpr int kMaxSide = 1024;

    // Shifts data's positions in place (colours stay) and returns the body grid; length gets its size. A
    // voxel whose index falls outside the grid is skipped with an error line, the rest are placed.
    static VoxelData Grid(std::span<PlacedVoxel> data, Int3& length);

    // Adds the mesh child to body, showing mesh with material, with a convex collider of the same mesh.
    static engine::GameObject* AttachMesh(engine::GameObject& body, const VoxelMeshData& mesh,
                                          const std::shared_ptr<engine::Material>& material);
};

}  // namespace Shardwell
