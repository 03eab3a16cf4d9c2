/*
 * Turns a piece's voxel list into a small grid of its own, covers that grid's filled cells with
 * boxes, and builds the child object that shows the piece and collides for it. Grid rewrites the
 * caller's positions, so list and grid share the same coordinates afterwards. AttachMesh runs
 * CoverBoxes on the cells it is given and picks box colliders or one convex mesh collider from the
 * result. No state is kept between calls; the steps fit together because a cell's whole-number
 * coordinates are also its centre in the child's space.
 */
#include "game/voxel/FragmentBody.h"

#include "game/voxel/RuntimeMesh.h"

#include "engine/core/Log.h"
#include "engine/core/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Shardwell {

VoxelData FragmentBody::Grid(std::span<PlacedVoxel> data, Int3& length) {
    // An empty list leaves min and top at zero and ends as an empty 2 x 2 x 2 grid.
    engine::Vector3 min{0.0f, 0.0f, 0.0f};
    if (!data.empty()) {
        min = data[0].Position;
        for (const PlacedVoxel& v : data) min = engine::Vector3::Min(min, v.Position);
    }
    float top[3] = {0.0f, 0.0f, 0.0f};
    // A second pass, because the minimum has to be known over the whole list before the first
    // position is overwritten.
    for (PlacedVoxel& v : data) {
        v.Position = v.Position - min;
        top[0] = std::max(top[0], v.Position.x);
        top[1] = std::max(top[1], v.Position.y);
        top[2] = std::max(top[2], v.Position.z);
    }
    // A largest coordinate of 3 means cells 0 to 3, so a side of 4; a lone voxel has 0, raised to
    // 1, so a side of 2. A huge or infinite coordinate is capped at kMaxSide before the cast to
    // int and gives a side of 1025, which the check below rejects.
    for (int a = 0; a < 3; ++a) {
        // Truncation toward zero; positions come from grid cells, so these are whole numbers anyway.
        float whole = std::isfinite(top[a]) ? std::trunc(std::min(top[a], float(kMaxSide))) : float(kMaxSide);
        length[a] = std::max(1, int(whole)) + 1;
    }
    // Tested before the real grid is created. Within the limit there are at most 1024 x 1024 x
    // 1024 = 2^30 cells, so the index fits an int further down. On this path the positions in data
    // have already been shifted.
    if (length.x > kMaxSide || length.y > kMaxSide || length.z > kMaxSide) {
        engine::Log::Error("Fragment body of {} voxels spans {}/{}/{} cells, more than {} per side: left empty",
                           data.size(), length.x, length.y, length.z, kMaxSide);
        length = Int3{2, 2, 2};
        return VoxelData::Empty(length);
    }

    VoxelData grid = VoxelData::Empty(length);
    const long long cells = (long long)length.x * length.y * length.z;
    for (size_t k = 0; k < data.size(); ++k) {
        const engine::Vector3& p = data[k].Position;
        // Stays -1 for a position that is not finite, so the range check rejects it and no such
        // float is converted to an integer.
        long long index = -1;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            index = (long long)std::floor(p.x) +
                    (long long)length.x * ((long long)std::floor(p.y) + (long long)length.y * (long long)std::floor(p.z));
        if (index < 0 || index >= cells) {
            engine::Log::Error("Error: Position ({}, {}, {}), Final Index {}, Data Index {}, Final Length {}", p.x,
                               p.y, p.z, index, k, cells);
            continue;
        }
        grid.Blocks->Set(int(index), Voxel(data[k].Color, true));
    }
    return grid;
}

std::vector<FragmentBody::CellBox> FragmentBody::CoverBoxes(const VoxelData& grid, int maxBoxes) {
    std::vector<CellBox> boxes;
    if (!grid.IsValid() || grid.CellCount() > kMaxBoxSearchCells) return boxes;
    const Int3 n = grid.Size;
    // A working copy of the filled flags: each chosen box clears its cells here, while the grid
    // itself stays unchanged.
    std::vector<char> free(size_t(grid.CellCount()));
    for (int i = 0; i < grid.CellCount(); ++i) free[size_t(i)] = (*grid.Blocks)[i].active ? 1 : 0;
    // Free cells in [0, x) x [0, y) x [0, z), so any box's count is eight look-ups.
    std::vector<int> sum(size_t(n.x + 1) * size_t(n.y + 1) * size_t(n.z + 1));
    // The table is one larger than the grid on each axis. Entries with a zero coordinate are never
    // written and stay 0, so boxes touching the grid's low faces need no special case.
    auto at = [&](int x, int y, int z) -> int& { return sum[size_t(x + (n.x + 1) * (y + (n.y + 1) * z))]; };
    auto count = [&](const CellBox& b) {
        const int x0 = b.first.x, y0 = b.first.y, z0 = b.first.z, x1 = b.last.x + 1, y1 = b.last.y + 1,
                  z1 = b.last.z + 1;
        return at(x1, y1, z1) - at(x0, y1, z1) - at(x1, y0, z1) - at(x1, y1, z0) + at(x0, y0, z1) + at(x0, y1, z0) +
               at(x1, y0, z0) - at(x0, y0, z0);
    };
    // The sums are rebuilt each round because the previous box took cells away. For an L of cells
    // (0,0,0), (1,0,0) and (0,1,0), round one takes the two cells along x and round two the one
    // left over.
    for (int k = 0; k < maxBoxes; ++k) {
        for (int z = 0; z < n.z; ++z)
            for (int y = 0; y < n.y; ++y)
                for (int x = 0; x < n.x; ++x)
                    at(x + 1, y + 1, z + 1) = free[size_t(grid.To1D(x, y, z))] + at(x, y + 1, z + 1) +
                                              at(x + 1, y, z + 1) + at(x + 1, y + 1, z) - at(x, y, z + 1) -
                                              at(x, y + 1, z) - at(x + 1, y, z) + at(x, y, z);
        CellBox best{};
        int bestCells = 0;
        CellBox b;
        for (b.first.z = 0; b.first.z < n.z; ++b.first.z)
            for (b.first.y = 0; b.first.y < n.y; ++b.first.y)
                for (b.first.x = 0; b.first.x < n.x; ++b.first.x) {
                    if (!free[size_t(grid.To1D(b.first.x, b.first.y, b.first.z))]) continue;
                    for (b.last.z = b.first.z; b.last.z < n.z; ++b.last.z)
                        for (b.last.y = b.first.y; b.last.y < n.y; ++b.last.y)
                            for (b.last.x = b.first.x; b.last.x < n.x; ++b.last.x) {
                                const int cells = b.Cells();
                                // A box with a cell not free stays so when grown along x.
                                if (count(b) != cells) break;
                                // Strictly greater, so among boxes of equal size the first one
                                // found stays.
                                if (cells > bestCells) {
                                    bestCells = cells;
                                    best = b;
                                }
                            }
                }
        // No free cell is left, so further rounds would find nothing either.
        if (bestCells == 0) break;
        for (int z = best.first.z; z <= best.last.z; ++z)
            for (int y = best.first.y; y <= best.last.y; ++y)
                for (int x = best.first.x; x <= best.last.x; ++x) free[size_t(grid.To1D(x, y, z))] = 0;
        boxes.push_back(best);
    }
    return boxes;
}

engine::GameObject* FragmentBody::AttachMesh(engine::GameObject& body, const VoxelMeshData& mesh,
                                             const std::shared_ptr<engine::Material>& material,
                                             const VoxelData* cells) {
    engine::GameObject* child = engine::GameObject::Create("VoxelModel 1", &body.GetTransform());
    engine::Transform& t = child->GetTransform();
    t.SetLocalPosition(engine::Vector3::zero);
    t.SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    t.SetLocalScale(engine::Vector3::one);
    // One mesh serves both the filter and, further down, the convex collider, so the two cannot
    // differ in shape.
    auto shown = RuntimeMesh::ToMesh(mesh, body.Name());
    child->AddComponent<engine::MeshFilter>()->SetMesh(shown);
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    if (cells && cells->IsValid()) {
        const std::vector<CellBox> boxes = CoverBoxes(*cells);
        // The boxes hold filled cells only, so a single box with as many cells as the grid has
        // active ones is the whole piece, and its hull reaches into no foreign cell. An empty
        // list, from a grid without filled cells or one too large to search, also falls through to
        // the hull.
        const bool oneBox = boxes.size() == 1 && boxes[0].Cells() == cells->Blocks->ActiveCount();
        if (!boxes.empty() && !oneBox) {
            // Cell (x, y, z) is centred at (x, y, z) in the child's space.
            for (const CellBox& b : boxes) {
                auto* box = child->AddComponent<engine::BoxCollider>();
                // Cells 0 to 1 along an axis give centre 0.5 and size 2, so the box spans -0.5 to
                // 1.5, the outer faces of both cells.
                box->SetCenter(engine::Vector3{float(b.first.x + b.last.x), float(b.first.y + b.last.y),
                                               float(b.first.z + b.last.z)} *
                               0.5f);
                box->SetSize({float(b.last.x - b.first.x + 1), float(b.last.y - b.first.y + 1),
                              float(b.last.z - b.first.z + 1)});
            }
            return child;
        }
    }
    auto* collider = child->AddComponent<engine::MeshCollider>();
    collider->SetConvex(true);
    // The scale is read here, after the child has its parent and its local scale, since both go
    // into LossyScale.
    collider->SetMesh(RuntimeMesh::ToPhysicsMesh(*shown, true, t.LossyScale()));
    return child;
}

}  // namespace Shardwell
