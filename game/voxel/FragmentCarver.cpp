/*
 * Splits the filled cells of a grid into disjoint groups. Carve keeps two views of what remains: a
 * flag per cell for quick tests inside the sphere's box, and a compact list from which SeedCell
 * picks the next centre. Each successful pass clears the flags of the cells it takes and then
 * shrinks the list to match, until no seed is left.
 */
#include "game/voxel/FragmentCarver.h"

#include "game/voxel/SimpleSphere.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Shardwell {

int FragmentCarver::SeedCell(const VoxelData& grid, const std::vector<int>& filled) {
    int seed = -1;
    Int3 best{};
    for (int i : filled) {
        Int3 p = grid.To3D(i);
        // Compared with the latest seed, not the smallest corner so far: (1,0,0), (0,1,0), (1,0,1)
        // in flat order end with (1,0,1), because its y is below that of (0,1,0).
        if (seed < 0 || p.x < best.x || p.y < best.y || p.z < best.z) {
            seed = i;
            best = p;
        }
    }
    return seed;
}

std::optional<std::vector<std::vector<int>>> FragmentCarver::Carve(const VoxelData& grid, float radiusMin,
                                                                   float radiusMax,
                                                                   const RandomRange& random) {
    std::vector<std::vector<int>> fragments;
    // An invalid grid gives an empty list, which callers can tell from the empty optional of a
    // failed carve.
    if (!grid.IsValid()) return fragments;
    const int cells = grid.CellCount();
    std::vector<uint8_t> left(size_t(cells), 0);
    std::vector<int> filled;  // filled cells of the working copy, flat order; compacted as cells go
    for (int i = 0; i < cells; ++i)
        if ((*grid.Blocks)[i].active) {
            left[size_t(i)] = 1;
            filled.push_back(i);
        }
    auto fail = [] {
        engine::Log::Error("Calculating fragments caused Stackoverflow, make sure values are correct!");
        return std::nullopt;
    };

    for (int k = 0;; ++k) {
        int seed = SeedCell(grid, filled);
        if (seed < 0) break;
        if (k >= cells) return fail();
        float radius = random(radiusMin, radiusMax);
        Int3 c = grid.To3D(seed);
        SimpleSphere sphere(engine::Vector3{float(c.x), float(c.y), float(c.z)}, radius);

        // Only cells in the sphere's box can be inside; walking the box z, y, x keeps flat order.
        std::vector<int> fragment;
        if (std::isfinite(radius)) {
            // The cap keeps the conversion to int and the sums below in range; the + 1 makes up
            // for the cut fraction, so radius 2.7 gives reach 3. A radius that is not finite skips
            // the search and fails below.
            int reach = int(std::min(std::fabs(radius), 1e6f)) + 1;
            int x0 = std::max(0, c.x - reach), x1 = std::min(grid.Size.x - 1, c.x + reach);
            int y0 = std::max(0, c.y - reach), y1 = std::min(grid.Size.y - 1, c.y + reach);
            int z0 = std::max(0, c.z - reach), z1 = std::min(grid.Size.z - 1, c.z + reach);
            for (int z = z0; z <= z1; ++z)
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        int i = grid.To1D(x, y, z);
                        if (left[size_t(i)] &&
                            sphere.IsInsideSphere(engine::Vector3{float(x), float(y), float(z)})) {
                            fragment.push_back(i);
                            left[size_t(i)] = 0;
                        }
                    }
        }
        // A pass that took nothing would repeat with the same seed until the pass limit: fail at once.
        if (fragment.empty()) return fail();
        fragments.push_back(std::move(fragment));
        // erase_if keeps the order of the remaining cells, which SeedCell depends on.
        std::erase_if(filled, [&](int i) { return !left[size_t(i)]; });
    }
    return fragments;
}

}  // namespace Shardwell
