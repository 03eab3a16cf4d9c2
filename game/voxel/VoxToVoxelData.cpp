/*
 * Converts one model of a .vox file into a voxel grid in two steps that can also be used apart.
 * The model's voxels first become a list of placed records with y mirrored, then the records are
 * written one by one into a fresh block array that the returned grid takes over. Size and
 * positions are checked before anything is written at them, so a failure yields no grid rather
 * than a partial one.
 */
#include "game/voxel/VoxToVoxelData.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>

namespace Shardwell {

namespace {

// Truncation toward zero that stays defined for any float; out-of-range values clamp (NaN gives minimum).
int Truncate(float f) {
    // Written as a negated test because each comparison with NaN is false, so NaN lands here too.
    if (!(f > -2147483648.0f)) return std::numeric_limits<int>::min();
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

// 268435456 cells, for example 1024 x 512 x 512; this also keeps each cell index within int.
constexpr int64_t kMaxCells = int64_t(1) << 28;

}  // namespace

engine::Vector3 VoxToVoxelData::ModelOffset(const engine::VoxModel& model) {
    // File y and z trade places. Grid row 0 is the model's last file row, hence sizeY - 1: offsetY
    // 10 with sizeY 4 gives 13.
    return engine::Vector3{float(model.offsetX), float(model.offsetZ), float(model.offsetY + model.sizeY - 1)};
}

engine::Vector3 VoxToVoxelData::ModelSize(const engine::VoxModel& model) {
    return engine::Vector3{float(model.sizeX), float(model.sizeY), float(model.sizeZ)};
}

std::vector<PlacedVoxel> VoxToVoxelData::Records(const engine::VoxFile& file, int modelIndex) {
    std::vector<PlacedVoxel> out;
    if (modelIndex < 0 || modelIndex >= static_cast<int>(file.models.size())) return out;
    const engine::VoxModel& model = file.models[static_cast<size_t>(modelIndex)];
    out.reserve(model.voxels.size());
    for (const engine::VoxVoxel& v : model.voxels) {
        engine::VoxColor c = file.ColorOf(v);
        out.push_back(PlacedVoxel{engine::Vector3{float(v.x), float(model.sizeY - 1 - v.y), float(v.z)},
                                  engine::Color{float(c.r), float(c.g), float(c.b), float(c.a)},
                                  engine::Vector3{}});
    }
    return out;
}

std::optional<VoxelData> VoxToVoxelData::GenerateVoxelData(const engine::Vector3& size,
                                                           std::span<const PlacedVoxel> voxels,
                                                           std::string* error) {
    // Floor, not truncation, so -0.5 becomes -1 and is refused; infinities and NaN are refused the
    // same way. A zero side passes and gives a grid without cells.
    auto side = [](float f) { return std::isfinite(f) ? Truncate(std::floor(f)) : -1; };
    Int3 s{side(size.x), side(size.y), side(size.z)};
    int64_t cells = int64_t(std::max(0, s.x)) * std::max(0, s.y) * std::max(0, s.z);
    if (s.x < 0 || s.y < 0 || s.z < 0 || cells > kMaxCells) {
        std::string why = fmt::format("model size {}/{}/{} is not a usable grid", size.x, size.y, size.z);
        engine::Log::Warning("{}", why);
        if (error) *error = why;
        return std::nullopt;
    }
    auto blocks = std::make_shared<VoxelBlocks>(s);
    for (size_t k = 0; k < voxels.size(); ++k) {
        const PlacedVoxel& record = voxels[k];
        int x = Truncate(record.Position.x), y = Truncate(record.Position.y), z = Truncate(record.Position.z);
        if (x < 0 || y < 0 || z < 0 || x >= s.x || y >= s.y || z >= s.z) {
            std::string why = fmt::format("Position {}/{}/{} lies outside the grid of size {}/{}/{}", x, y, z,
                                          s.x, s.y, s.z);
            engine::Log::Warning("Error sorting Voxel Array! \n Voxel: {}, Array Position: {}/{}/{}{}", k, x,
                                 y, z, why);
            if (error) *error = fmt::format("voxel {}: {}", k, why);
            return std::nullopt;
        }
        // x runs fastest, then y, then z: in a 4 x 3 x 2 grid, cell (1, 2, 1) is 1 + 4 * (2 + 3 *
        // 1) = 21.
        blocks->Set(x + s.x * (y + s.y * z), Voxel(record.Color, true));
    }
    return VoxelData(s, std::move(blocks));
}

std::optional<VoxelData> VoxToVoxelData::GenerateVoxelData(const engine::VoxFile& file, int modelIndex,
                                                           std::string* error) {
    // Records would answer a bad index with an empty list, and the models lookup below needs a
    // valid one.
    if (modelIndex < 0 || modelIndex >= static_cast<int>(file.models.size())) {
        if (error) *error = fmt::format("no model {} in a file of {}", modelIndex, file.models.size());
        return std::nullopt;
    }
    std::vector<PlacedVoxel> records = Records(file, modelIndex);
    return GenerateVoxelData(ModelSize(file.models[static_cast<size_t>(modelIndex)]), records, error);
}

int VoxToVoxelData::To1D(const engine::Vector3& index, const engine::Vector3& length) {
    // Floats hold whole numbers exactly only up to 16777216, so larger indices may be rounded.
    return Truncate(index.x + length.x * (index.y + length.y * index.z));
}

}  // namespace Shardwell
