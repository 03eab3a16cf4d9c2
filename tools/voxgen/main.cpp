// razor_voxgen: writes the destruction levels' buildings and fragment files.
//
//   razor_voxgen buildings <output dir> [--seed N]
//       house.vox, tower.vox, flats.vox and their fragment files (house_0.txt, ...)
//   razor_voxgen fragments <file.vox> [--seed N] [--radius MIN MAX]
//       the fragment files of any .vox file, cut with spheres of radius MIN..MAX (default 2..5)

#include "Buildings.h"
#include "FragmentWriter.h"

#include "engine/data/VoxFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDefaultSeed = 20240611u;

// Returns the exit code for wrong usage, so main can print the help and leave in one statement.
int Usage() {
    std::fprintf(stderr,
                 "usage: razor_voxgen buildings <output dir> [--seed N]\n"
                 "       razor_voxgen fragments <file.vox> [--seed N] [--radius MIN MAX]\n");
    return 2;
}

// Accepts the text only if strtod reads all of it: "2.5" passes, while "2x" stops early and an
// empty text leaves end at the start. out is overwritten even on failure, so callers must not use
// it then.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

// Counts distinct indices over all models, so a colour shared by two models counts once. Empty
// cells are not in a canvas's voxel list and so add nothing.
int ColoursUsed(const engine::VoxFile& f) {
    std::set<int> used;
    for (auto& m : f.models)
        for (auto& v : m.voxels) used.insert(v.colorIndex);
    return static_cast<int>(used.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string command = argv[1], target = argv[2];
    uint32_t seed = kDefaultSeed;
    double radiusMin = 2, radiusMax = 5;
    // Options start after the command and its target. An option with a missing or malformed value
    // fails its whole condition and ends in Usage, before anything is written.
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        double value = 0;
        if (a == "--seed" && i + 1 < argc && ParseNumber(argv[i + 1], value)) {
            // The seed is read as a double, which holds every 32-bit whole number exactly; a
            // fraction is cut off, so 7.9 gives 7.
            seed = static_cast<uint32_t>(value);
            ++i;
        } else if (a == "--radius" && i + 2 < argc && ParseNumber(argv[i + 1], radiusMin) &&
                   ParseNumber(argv[i + 2], radiusMax) && radiusMin > 0 && radiusMax >= radiusMin) {
            // Skips both radii. The condition has already refused a minimum of 0 or less and a
            // maximum below the minimum, such as 5 2.
            i += 2;
        } else {
            return Usage();
        }
    }

    std::string error;
    if (command == "buildings") {
        std::error_code ec;
        // With an error code passed in, a failure here is not thrown as a filesystem error; a
        // folder that already exists is fine.
        std::filesystem::create_directories(target, ec);
        for (const voxgen::Building& b : voxgen::AllBuildings()) {
            std::string path = (std::filesystem::path(target) / (b.name + ".vox")).string();
            // The path built here also names the fragment files, so both land in the same folder.
            // A failure stops at this building and leaves the earlier ones written.
            if (!b.file.Save(path, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            // Fresh for each building, because WriteFragmentFiles only adds to the totals. The
            // radii come from the building itself, not from the command line.
            voxgen::FragmentStats stats;
            if (!voxgen::WriteFragmentFiles(b.file, path, seed, b.fragmentRadiusMin, b.fragmentRadiusMax,
                                            stats, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            // Each building is drawn on one canvas and so holds exactly one model, which makes
            // index 0 valid.
            const engine::VoxModel& m = b.file.models[0];
            std::printf(
                "%s: %dx%dx%d, %zu voxels, %d colours, %zu bytes; %d fragments (radius %.0f..%.0f), "
                "%zu bytes of fragment file\n",
                path.c_str(), m.sizeX, m.sizeY, m.sizeZ, m.voxels.size(), ColoursUsed(b.file),
                std::filesystem::file_size(path), stats.fragments, b.fragmentRadiusMin, b.fragmentRadiusMax,
                stats.bytes);
        }
        return 0;
    }
    if (command == "fragments") {
        auto file = engine::VoxFile::Load(target, error);
        if (!file) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // One set of totals covers all models of the file, as the line printed at the end sums
        // them up.
        voxgen::FragmentStats stats;
        if (!voxgen::WriteFragmentFiles(*file, target, seed, float(radiusMin), float(radiusMax), stats,
                                        error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu models, %d fragments, %d cells, %zu bytes of fragment files\n", target.c_str(),
                    file->models.size(), stats.fragments, stats.cells, stats.bytes);
        return 0;
    }
    // Reached when the command is neither of the two, with nothing written.
    return Usage();
}
