#pragma once
// Reader and writer of MagicaVoxel .vox model files, written from the public chunk format:
// "VOX " + version, then a MAIN chunk whose children hold SIZE/XYZI pairs (one pair per model, an optional
// PACK with the model count before them), an optional RGBA palette and an optional scene graph (nTRN, nGRP,
// nSHP, LAYR). Other chunks are skipped.
//
// With a scene graph, `models` holds what the graph shows, in the order a walk from the root meets its shape
// nodes: each shape's model turned by the accumulated 90-degree rotations and placed by its translations
// (offset*), hidden nodes and hidden layers left out. Without one, it holds the stored models at offset 0.
//
// Everything read from a file is checked against the bytes that are really there: a truncated, malformed
// or hostile file gives an error naming the file and the fault, never a crash. Limits: each model side is
// 1..256 cells (voxel coordinates are bytes), every voxel lies inside its model, and the models together
// declare at most kCellBudget cells (checked as each SIZE is read, before anything is allocated for it).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct VoxColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const VoxColor&) const = default;
};

struct VoxVoxel {
    uint8_t x = 0, y = 0, z = 0;
    uint8_t colorIndex = 0;  // 1..255 in files MagicaVoxel writes
    bool operator==(const VoxVoxel&) const = default;
};

struct VoxModel {
    int sizeX = 0, sizeY = 0, sizeZ = 0;  // the SIZE chunk, z up
    std::vector<VoxVoxel> voxels;         // file order; a later voxel at the same cell wins
    // The lowest corner of the model in the file's space (z up), from the scene graph.
    int offsetX = 0, offsetY = 0, offsetZ = 0;
    bool operator==(const VoxModel&) const = default;
};

class VoxFile {
public:
    static constexpr int kMaxSide = 256;
    static constexpr long long kCellBudget = 64LL * 1024 * 1024;

    VoxFile();

    std::vector<VoxModel> models;
    // palette[k] is the colour of colour index k. A file's RGBA chunk entry i is colour index i + 1
    // (its last entry lands on index 0, which no voxel should use).
    std::array<VoxColor, 256> palette;
    // False when the file had no RGBA chunk: palette is then the format's default palette, and the writer
    // leaves the chunk out again.
    bool hasPalette = false;

    VoxColor ColorOf(const VoxVoxel& voxel) const { return palette[voxel.colorIndex]; }

    static const std::array<VoxColor, 256>& DefaultPalette();

    // name is used in error messages only. Never throws.
    static std::optional<VoxFile> Parse(std::span<const uint8_t> bytes, const std::string& name,
                                        std::string& error);
    static std::optional<VoxFile> Load(const std::string& path, std::string& error);

    // Fails (with a message) for a model the format cannot hold: a side outside 1..256 or a voxel outside.
    // Models with an offset get a scene graph that places them there (one group under the root).
    std::optional<std::vector<uint8_t>> Serialize(std::string& error) const;
    bool Save(const std::string& path, std::string& error) const;
};

}  // namespace engine
