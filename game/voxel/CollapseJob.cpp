/*
 * Finds connected groups by repeated breadth-first fills. Pages, if present, are first unpacked
 * into voxels; then a forward scan finds each group's first cell, and one vector serves as both
 * the fill's queue and the finished group.
 */
#include "game/voxel/CollapseJob.h"

#include <vector>

namespace Shardwell {

void CollapseJob::Execute() {
    if (!pages.empty()) {
        // The contents can start uninitialized because the loop below writes every cell.
        voxels = engine::NativeArray<int>(cellCount, engine::Allocator::Persistent,
                                          engine::NativeArrayOptions::UninitializedMemory);
        std::span<int> out = voxels.AsSpan();
        left = 0;
        for (int i = 0; i < cellCount; ++i) {
            const int active = pages[size_t(i) >> VoxelBlocks::kPageShift][size_t(i) & (VoxelBlocks::kPageCells - 1)] != 0;
            out[size_t(i)] = active;
            left += active;
        }
        pages.clear();
    }
    const int X = size.x, Y = size.y, Z = size.z;
    // Widened before multiplying, so the product is not computed in int.
    const long long total = (long long)X * Y * Z;
    const int n = voxels.Length();
    if (left <= 0 || total <= 0 || n < total) {
        sortedVoxels.Add(static_cast<int>(total > 0 ? total : 0));
        return;
    }
    std::span<const int> active = voxels.AsSpan();
    std::vector<uint8_t> taken(size_t(n), 0);
    std::vector<int> group;
    group.reserve(size_t(left));
    const int layer = X * Y;
    int next = 0;  // no active cell before it is untaken
    while (true) {
        while (next < n && (active[size_t(next)] != 1 || taken[size_t(next)])) ++next;
        if (next >= n) break;
        group.clear();
        group.push_back(next);
        taken[size_t(next)] = 1;
        for (size_t k = 0; k < group.size(); ++k) {
            const int p = group[k];
            // Undoes index = x + X * (y + Y * z). With X = 4 and Y = 3, cell 17 gives z = 1, rest
            // = 5, y = 1, x = 1.
            const int z = p / layer, rest = p % layer, y = rest / X, x = rest % X;
            auto tryCell = [&](bool inside, int q) {
                // The bounds test must come first: at x = X - 1, p + 1 is the next row's first
                // cell, not a neighbour.
                if (inside && active[size_t(q)] == 1 && !taken[size_t(q)]) {
                    // Marked when queued, not when visited, so a cell reached from two neighbours
                    // enters the group once.
                    taken[size_t(q)] = 1;
                    group.push_back(q);
                }
            };
            tryCell(x + 1 < X, p + 1);
            tryCell(y + 1 < Y, p + X);
            tryCell(z + 1 < Z, p + layer);
            tryCell(x > 0, p - 1);
            tryCell(y > 0, p - X);
            tryCell(z > 0, p - layer);
        }
        sortedVoxels.AddRange(group);
        sortedVoxels.Add(-1);
    }
}

}  // namespace Shardwell
