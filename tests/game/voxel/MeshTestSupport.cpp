/*
 * Builds repeatable random grids, meshes them in each variant and compares two meshes quad by
 * quad. A variant fixes the mesher's mode, whether work is spread, and whether the order of quads
 * can be relied on; comparisons of spread Normal or Fast builds must therefore sort first.
 * Equality is by bits throughout, with no tolerance.
 */
#include "MeshTestSupport.h"

#include "game/voxel/Mesher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <sstream>

namespace ShardwellTest {

using namespace Shardwell;

const char* Name(Variant v) {
    switch (v) {
        case Variant::NormalOneWorker:
            return "Normal on one worker";
        case Variant::NormalSpread:
            return "Normal spread";
        case Variant::FastOneWorker:
            return "Fast on one worker";
        case Variant::FastSpread:
            return "Fast spread";
        case Variant::Safe:
            return "Safe";
    }
    return "?";
}

bool Ordered(Variant v) {
    return v != Variant::NormalSpread && v != Variant::FastSpread;
}

// Safe leaves the switch and shares the final return, so a value outside the enum also ends up as
// Safe.
MeshMode ModeOf(Variant v) {
    switch (v) {
        case Variant::NormalOneWorker:
        case Variant::NormalSpread:
            return MeshMode::Normal;
        case Variant::FastOneWorker:
        case Variant::FastSpread:
            return MeshMode::Fast;
        case Variant::Safe:
            break;
    }
    return MeshMode::Safe;
}

bool Spread(Variant v) {
    return v == Variant::NormalSpread || v == Variant::FastSpread;
}

// An empty result means the build failed. The slice count is read after Take() and before
// Dispose(), and slicesMeshed may be null.
std::optional<VoxelMeshData> Mesh(const VoxelData& grid, Variant v, bool use32BitInt, int* slicesMeshed) {
    Mesher mesher;
    mesher.Start(grid, ModeOf(v), engine::Allocator::Persistent, Spread(v));
    std::optional<VoxelMeshData> mesh = mesher.Take(use32BitInt);
    if (slicesMeshed) *slicesMeshed = mesher.SlicesMeshed();
    mesher.Dispose();
    return mesh;
}

VoxelData RandomGrid(const GridRecipe& recipe) {
    std::mt19937 rng(recipe.seed);
    // The top 24 bits fit a float exactly, so the value lies in [0, 1) and never rounds up to 1:
    // density 1 fills every cell, density 0 none.
    auto unit = [&] { return float(rng() >> 8) / float(1 << 24); };
    std::vector<engine::Color> palette;
    for (int c = 0; c < recipe.colours; ++c)
        palette.push_back(engine::Color{float(rng() % 256), float(rng() % 256), float(rng() % 256), 255});
    VoxelData grid = VoxelData::Empty(recipe.size);
    for (int i = 0; i < grid.CellCount(); ++i) {
        if (unit() >= recipe.density) continue;
        Voxel v(palette[rng() % palette.size()], true);
        // The extra draw happens only with nearTwins set, so the same seed then yields a different
        // grid from this cell on.
        if (recipe.nearTwins && rng() % 3 == 0) v.color.g += 2e-6f;  // equal within tolerance, not in bits
        grid.Blocks->Set(i, v);
    }
    return grid;
}

// Indices are made relative to the quad's first vertex, so equal quads match wherever they stand:
// in quad 3, index 14 becomes 14 - 12 = 2.
std::vector<QuadBits> QuadsOf(const VoxelMeshData& mesh) {
    std::vector<QuadBits> out(size_t(mesh.vertices.Length() / 4));
    for (size_t q = 0; q < out.size(); ++q) {
        std::memcpy(out[q].corners, mesh.vertices.Data() + 4 * q, sizeof(out[q].corners));
        std::memcpy(out[q].color, mesh.colors.Data() + 4 * q, sizeof(out[q].color));
        for (size_t k = 0; k < 6; ++k)
            out[q].triangles[k] = int32_t(mesh.triangles.Data()[6 * q + k]) - int32_t(4 * q);
    }
    return out;
}

// Returns an empty string for equal meshes, otherwise the first difference found. Of the normals
// only the number is checked.
std::string CompareMeshes(const VoxelMeshData& expected, const VoxelMeshData& actual, bool ordered) {
    std::ostringstream why;
    if (expected.vertices.Length() != actual.vertices.Length() ||
        expected.triangles.Length() != actual.triangles.Length() ||
        actual.colors.Length() != actual.vertices.Length() ||
        actual.uvs.Length() != actual.vertices.Length() ||
        actual.normals.Length() != actual.vertices.Length()) {
        why << "sizes differ: " << expected.vertices.Length() << " vs " << actual.vertices.Length()
            << " vertices, " << expected.triangles.Length() << " vs " << actual.triangles.Length()
            << " indices";
        return why.str();
    }
    // The uvs are compared by vertex position before any sorting, so they must agree in place even
    // when the quads may come in another order.
    for (int i = 0; i < actual.uvs.Length(); ++i)
        if (std::memcmp(&actual.uvs[i], &expected.uvs[i], sizeof(engine::Vector2)) != 0) return "uvs differ";
    std::vector<QuadBits> e = QuadsOf(expected), a = QuadsOf(actual);
    if (!ordered) {
        std::sort(e.begin(), e.end());
        std::sort(a.begin(), a.end());
    }
    for (size_t q = 0; q < e.size(); ++q)
        if (e[q] != a[q]) {
            why << "quad " << q << " differs (of " << e.size() << ")";
            return why.str();
        }
    return "";
}

}  // namespace ShardwellTest
