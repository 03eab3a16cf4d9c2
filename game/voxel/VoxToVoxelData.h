#pragma once
// Turns one model of a read .vox file into a voxel grid.

#include "game/voxel/PlacedVoxel.h"
#include "game/voxel/VoxelData.h"

#include "engine/core/math/Vector3.h"
#include "engine/data/VoxFile.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Shardwell {

class VoxToVoxelData {
public:
    // The file is right-handed, our space left-handed: the grid keeps the file's z up but mirrors its y
    // (grid y = Y - 1 - file y), so that under the mesh child's turn file (x, y, z) lands at engine
    // (x, z, y) up to a shift and a model reads as its author drew it rather than mirrored.
    // The model's size (whole numbers); where the model's object goes relative to the others of its file,
    // in grid units of our space (from the file's scene graph); and its voxel records: grid position and
    // the palette colour of each voxel as 0..255 channels (r, g, b, a).
    static engine::Vector3 ModelSize(const engine::VoxModel& model);
    static engine::Vector3 ModelOffset(const engine::VoxModel& model);
    static std::vector<PlacedVoxel> Records(const engine::VoxFile& file, int modelIndex);

    // The grid of a model: every cell empty, then each record in order made a filled cell with its colour
    // (a later record at one cell wins). A record outside the grid ends the conversion with the warning
    // "Error sorting Voxel Array!" and no grid; so does a size that is not a usable grid.
    static std::optional<VoxelData> GenerateVoxelData(const engine::Vector3& size,
                                                      std::span<const PlacedVoxel> voxels,
                                                      std::string* error = nullptr);
    static std::optional<VoxelData> GenerateVoxelData(const engine::VoxFile& file, int modelIndex,
                                                      std::string* error = nullptr);

    // index.x + length.x * (index.y + length.y * index.z) in 32-bit float, truncated toward zero.
    static int To1D(const engine::Vector3& index, const engine::Vector3& length);
};

}  // namespace Shardwell
