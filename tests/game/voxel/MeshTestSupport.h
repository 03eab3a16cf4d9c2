#pragma once
// Grids and comparisons shared by the mesher tests.

#include "game/voxel/MeshMode.h"
#include "game/voxel/VoxelData.h"
#include "game/voxel/VoxelMeshData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ShardwellTest {

enum class Variant { NormalOneWorker, NormalSpread, FastOneWorker, FastSpread, Safe };
inline constexpr Variant kAllVariants[] = {Variant::NormalOneWorker, Variant::NormalSpread,
                                           Variant::FastOneWorker, Variant::FastSpread, Variant::Safe};
const char* Name(Variant v);
// Variants whose quad order is fixed (axes, then slices, in order).
bool Ordered(Variant v);
// What the mesher is asked for to run variant v.
Shardwell::MeshMode ModeOf(Variant v);
bool Spread(Variant v);

std::optional<Shardwell::VoxelMeshData> Mesh(const Shardwell::VoxelData& grid, Variant v,
                                             bool use32BitInt = false, int* slicesMeshed = nullptr);

struct GridRecipe {
    Shardwell::Int3 size;
    float density;
    int colours;
    uint32_t seed;
    bool nearTwins = false;  // add colours within the equality tolerance of others
};
Shardwell::VoxelData RandomGrid(const GridRecipe& recipe);

// One quad of a mesh as exact bits: 4 corners, the colour, and its 6 indices relative to its first vertex.
struct QuadBits {
    uint32_t corners[12];
    uint32_t color[4];
    int32_t triangles[6];
    auto operator<=>(const QuadBits&) const = default;
};
std::vector<QuadBits> QuadsOf(const Shardwell::VoxelMeshData& mesh);

// Empty when the two agree; else what differs first.
std::string CompareMeshes(const Shardwell::VoxelMeshData& expected, const Shardwell::VoxelMeshData& actual,
                          bool ordered);

}  // namespace ShardwellTest
