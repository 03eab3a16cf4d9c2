/*
 * Turns each model of a .vox file into a voxel grid, carves the grid into fragments and saves them
 * as one text file per model. The first failure ends the run with a message, leaving the files of
 * earlier models on disk and their counts in stats.
 */
#include "FragmentWriter.h"

#include "game/voxel/FragmentCarver.h"
#include "game/voxel/FragmentFile.h"
#include "game/voxel/VoxToVoxelData.h"

#include "engine/core/math/Random.h"

#include <fmt/format.h>

#include <fstream>

namespace voxgen {

bool WriteFragmentFiles(const engine::VoxFile& file, const std::string& voxPath, uint32_t seed,
                        float radiusMin, float radiusMax, FragmentStats& stats, std::string& error) {
    for (int m = 0; m < static_cast<int>(file.models.size()); ++m) {
        std::string why;
        auto grid = Shardwell::VoxToVoxelData::GenerateVoxelData(file, m, &why);
        if (!grid) {
            error = fmt::format("{}: model {}: {}", voxPath, m, why);
            return false;
        }
        // One seed per model, so a model's cut does not depend on the models before it.
        engine::Random::InitState(seed + uint32_t(m) * 7919u);
        // The carver draws its random numbers through this callback from the generator seeded just
        // above, so nothing else may draw from it in between, or the same seed would give a
        // different cut.
        auto fragments = Shardwell::FragmentCarver::Carve(
            *grid, radiusMin, radiusMax, [](float lo, float hi) { return engine::Random::Range(lo, hi); });
        if (!fragments) {
            error = fmt::format("{}: model {}: carving failed", voxPath, m);
            return false;
        }
        std::string text = Shardwell::FragmentFile::Format(*fragments);
        std::string path = Shardwell::FragmentFile::PathFor(voxPath, m);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so the check below also catches errors that appear
        // only then, such as a full disk.
        out.close();
        if (!out) {
            error = fmt::format("{}: cannot write", path);
            return false;
        }
        // Adds to the caller's totals without resetting them.
        stats.fragments += static_cast<int>(fragments->size());
        for (auto& f : *fragments) stats.cells += static_cast<int>(f.size());
        stats.bytes += text.size();
    }
    return true;
}

}  // namespace voxgen
