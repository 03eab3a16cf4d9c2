#pragma once
// Cuts a grid into fragments with random spheres, when a building has no fragment file (and offline, for the
// tool that writes those files). Each pass takes the seed cell, draws a radius, and takes every filled cell
// of the working copy inside the sphere around the seed, in flat order.
//
// Seed cell: the first filled cell in flat order, replaced by every later filled cell that is smaller in at
// least one coordinate; so low corners go first without the seed being the component-wise minimum.

#include "game/voxel/VoxelData.h"

#include <functional>
#include <optional>
#include <vector>

namespace Shardwell {

class FragmentCarver {
public:
    // A uniform float from min to max, both ends possible.
    using RandomRange = std::function<float(float min, float max)>;

    // The fragments in creation order, each its flat cell indices in flat order. Nothing (after logging
    // "Calculating fragments caused Stackoverflow") when carving cannot finish, which a radius that takes not
    // even the seed would cause.
    static std::optional<std::vector<std::vector<int>>> Carve(const VoxelData& grid, float radiusMin,
                                                              float radiusMax, const RandomRange& random);

    // Seed of the filled cells listed in flat order (cell indices of grid), or -1 when there is none.
    static int SeedCell(const VoxelData& grid, const std::vector<int>& filled);
};

}  // namespace Shardwell
