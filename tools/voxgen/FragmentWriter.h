#pragma once
// Writes the fragment files of a .vox file: each model cut with random spheres from a seeded generator,
// saved as "<path without .vox>_<model index>.txt" next to it.

#include "engine/data/VoxFile.h"

#include <cstdint>
#include <string>

namespace voxgen {

struct FragmentStats {
    int fragments = 0;
    int cells = 0;
    size_t bytes = 0;
};

// False with a message when a model cannot be converted or a file cannot be written.
bool WriteFragmentFiles(const engine::VoxFile& file, const std::string& voxPath, uint32_t seed,
                        float radiusMin, float radiusMax, FragmentStats& stats, std::string& error);

}  // namespace voxgen
