#pragma once
// What the two fragment bodies (VoxelFragment, VoxelStruct) build alike: the body's own small grid from
// its voxel list, and the mesh child that shows it and gives it a convex collider.
//
// Body grid: the voxels are shifted so the piece's minimum corner is cell (0, 0, 0); each side is the
// largest shifted coordinate + 1, but at least 2 cells, so even a single voxel gets a 2 x 2 x 2 grid.
// Mesh child: "VoxelModel 1" at the body's origin, turned -90 degrees about x (the grid's z-up becomes the
// scene's y-up), so the body's origin is the centre of its grid's cell (0, 0, 0).
// Collision: a piece whose cells fill their bounds collides as its mesh's convex hull. Any other piece (an
// L, a notch, a stair of cells) collides as one or two boxes inside its cells: its hull would reach into cells
// that stay in the building and into its neighbours, so it would start deep in them (a costly push apart
// that only wastes the blast's steps). Its mass is spread over those boxes.

#include "game/voxel/Int3.h"
#include "game/voxel/PlacedVoxel.h"
#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <memory>
#include <span>
#include <vector>

namespace Shardwell {

class FragmentBody {
public:
    // No body grid side may exceed this (bodies come from grids of at most 256 per side).
    static constexpr int kMaxSide = 1024;

    // Shifts data's positions in place (colours stay) and returns the body grid; length gets its size. A
    // voxel whose index falls outside the grid is skipped with an error line, the rest are placed.
    static VoxelData Grid(std::span<PlacedVoxel> data, Int3& length);

    // The most boxes a piece collides as: each more costs every contact pair it takes part in (on the
    // flats' blast two cover about 70 % of a piece's cells; the rest of its rim does not collide).
    static constexpr int kMaxBoxes = 2;
    // Grids above this many cells keep their hull (the box search grows with the grid's size cubed).
    static constexpr int kMaxBoxSearchCells = 4096;

    // Filled cells from first to last, inclusive, in body grid coordinates.
    struct CellBox {
        Int3 first;
        Int3 last;
        int Cells() const { return (last.x - first.x + 1) * (last.y - first.y + 1) * (last.z - first.z + 1); }
    };
    // Up to maxBoxes boxes of filled cells, none sharing a cell: each the largest box of cells the ones
    // before it left (ties: the first in x-fastest order of its first and then its last cell). Empty for
    // an empty grid or one above kMaxBoxSearchCells.
    static std::vector<CellBox> CoverBoxes(const VoxelData& grid, int maxBoxes = kMaxBoxes);

    // Adds the mesh child to body, showing mesh with material. With no cells, or cells that fill one box,
    // it collides as a convex collider of the same mesh; otherwise as box colliders of CoverBoxes(cells).
    static engine::GameObject* AttachMesh(engine::GameObject& body, const VoxelMeshData& mesh,
                                          const std::shared_ptr<engine::Material>& material,
                                          const VoxelData* cells = nullptr);
};

}  // namespace Shardwell
