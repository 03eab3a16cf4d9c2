#include "MeshTestSupport.h"
#include "ReferenceMesher.h"

#include "game/voxel/Mesher.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Shardwell;
using namespace ShardwellTest;

namespace {

std::optional<VoxelMeshParts> Parts(const VoxelData& grid, bool spread, bool use32BitInt = false) {
    Mesher mesher;
    mesher.StartParts(grid, engine::Allocator::Persistent, spread, use32BitInt);
    return mesher.TakeParts();
}

// Joined parts against the reference mesh of the grid as it is now: quads in order, normals and bounds.
std::string CompareWithReference(const VoxelMeshParts& parts, const VoxelData& grid) {
    VoxelMeshData joined = parts.Join(false);
    VoxelMeshData expected = ReferenceMesh(ReferenceQuads(grid));
    std::string why = CompareMeshes(expected, joined, true);
    if (!why.empty()) return why;
    // A fresh single mesh of a copy (cold) gives the same normals and bounds.
    auto cold = Mesh(grid.DeepCopy(), Variant::FastOneWorker);
    if (!cold) return "the cold mesh failed";
    if (cold->normals.Length() != joined.normals.Length() ||
        std::memcmp(cold->normals.Data(), joined.normals.Data(),
                    size_t(joined.normals.Length()) * sizeof(engine::Vector3)) != 0)
        return "normals differ";
    if (joined.vertices.Length() > 0 && (!(cold->bounds.Min() == joined.bounds.Min()) ||
                                         !(cold->bounds.Max() == joined.bounds.Max())))
        return "bounds differ";
    return "";
}

void Hit(VoxelData& grid, Int3 c, int r) {
    for (int z = c.z - r; z <= c.z + r; ++z)
        for (int y = c.y - r; y <= c.y + r; ++y)
            for (int x = c.x - r; x <= c.x + r; ++x)
                if (grid.Contains(x, y, z) &&
                    (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) + (z - c.z) * (z - c.z) <= r * r)
                    grid.Blocks->Clear(grid.To1D(x, y, z));
}

}  // namespace

TEST(MeshParts, AfterEachHitThePartsEqualAColdMeshAndOnlyTouchedPartsAreNew) {
    // Solid grids too: their inside is whole 64 x 64 blocks of filled bits.
    const GridRecipe recipes[] = {{{70, 40, 35}, 0.6f, 3, 11}, {{33, 65, 20}, 0.9f, 1, 12},
                                  {{48, 48, 48}, 0.5f, 7, 13},  {{130, 66, 64}, 1.0f, 1, 14},
                                  {{64, 64, 64}, 1.0f, 2, 15}};
    for (const GridRecipe& recipe : recipes)
        for (bool spread : {false, true}) {
            const std::string what = "grid " + std::to_string(recipe.seed) + (spread ? ", spread" : "");
            VoxelData grid = RandomGrid(recipe);
            auto before = Parts(grid, spread);
            ASSERT_TRUE(before) << what;
            EXPECT_EQ(before->RebuiltCount(), int(before->parts.size())) << what;
            EXPECT_EQ(CompareWithReference(*before, grid), "") << what;

            const Int3 hits[] = {{5, 5, 5}, {recipe.size.x - 1, recipe.size.y / 2, recipe.size.z - 1},
                                 {recipe.size.x / 2, 0, recipe.size.z / 2}};
            for (const Int3& at : hits) {
                Hit(grid, at, 3);
                auto after = Parts(grid, spread);
                ASSERT_TRUE(after) << what;
                ASSERT_EQ(after->parts.size(), before->parts.size()) << what;
                EXPECT_EQ(CompareWithReference(*after, grid), "") << what << ", hit at " << at.x << "/" << at.y
                                                                  << "/" << at.z;
                // A ball of radius 3 reaches two bands per axis at most; every other part is the one
                // handed out before.
                EXPECT_GT(after->RebuiltCount(), 0) << what;
                EXPECT_LE(after->RebuiltCount(), 6) << what;
                for (size_t p = 0; p < after->parts.size(); ++p)
                    EXPECT_EQ(after->parts[p] == before->parts[p], !after->rebuilt[p]) << what << ", part " << p;
                before = std::move(after);
            }
        }
}

TEST(MeshParts, ASingleMeshBetweenPartsBuildsLeavesNoPartStale) {
    VoxelData grid = RandomGrid({{40, 40, 40}, 0.7f, 4, 21});
    ASSERT_TRUE(Parts(grid, false));
    Hit(grid, {20, 20, 20}, 4);
    // This build meshes the touched slices again for its single mesh; the parts built next must still see
    // the change.
    ASSERT_TRUE(Mesh(grid, Variant::FastOneWorker));
    auto parts = Parts(grid, false);
    ASSERT_TRUE(parts);
    EXPECT_GT(parts->RebuiltCount(), 0);
    EXPECT_EQ(CompareWithReference(*parts, grid), "");
}

TEST(MeshParts, PlainPathGridsAndIndexFormats) {
    // Colours equal within the tolerance need the plain path: the mesh comes as one part.
    VoxelData twins = RandomGrid({{20, 20, 20}, 0.6f, 3, 31, true});
    ASSERT_TRUE(twins.Blocks->ExactColorsNeeded());
    auto one = Parts(twins, true);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->parts.size(), 1u);
    EXPECT_EQ(CompareMeshes(ReferenceMesh(ReferenceQuads(twins)), one->Join(false), true), "");
    // Asked for 32-bit indices, every part has them, also parts kept from a 16-bit build before.
    VoxelData grid = RandomGrid({{30, 30, 30}, 0.5f, 2, 32});
    auto sixteen = Parts(grid, false, false);
    ASSERT_TRUE(sixteen);
    for (const auto& part : sixteen->parts) EXPECT_EQ(part->indexFormat, IndexFormat::UInt16);
    auto wide = Parts(grid, false, true);
    ASSERT_TRUE(wide);
    for (const auto& part : wide->parts) EXPECT_EQ(part->indexFormat, IndexFormat::UInt32);
    EXPECT_EQ(CompareWithReference(*wide, grid), "");
}

TEST(MeshParts, BadGridFailsWithTheBuildError) {
    engine::LogCapture log;
    VoxelData mismatched({2, 2, 2}, std::make_shared<VoxelBlocks>(5));
    EXPECT_FALSE(Parts(mismatched, false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR BUILDING MESH!"));
}
