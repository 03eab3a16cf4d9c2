/*
 * Takes each shipped building through the whole content path: the vox file is loaded, turned into
 * a grid, matched against its fragment file and finally meshed. The grid links the steps, as its
 * cell count bounds the fragment parser and its active cells decide which indices a fragment may
 * hold. The ASSERT checks end the whole test, so a broken building also keeps the ones after it
 * from being checked.
 */
#include "game/voxel/FragmentFile.h"
#include "game/voxel/Mesher.h"
#include "game/voxel/VoxToVoxelData.h"

#include "engine/core/Log.h"
#include "engine/data/VoxFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace Shardwell;

// The buildings shipped for the destruction levels: each reads, converts, meshes, and has a fragment file
// that puts every filled cell in exactly one fragment.
TEST(BuildingContent, ShippedBuildingsAreWhole) {
    struct Case {
        const char* name;
        int side;
    };
    for (auto c : {Case{"house", 32}, Case{"tower", 64}, Case{"flats", 128}}) {
        std::string base = std::string(RAZORLINE_CONTENT_DIR) + "/StreamingAssets/Buildings/" + c.name;
        std::string error;
        auto file = engine::VoxFile::Load(base + ".vox", error);
        ASSERT_TRUE(file) << error;
        ASSERT_EQ(file->models.size(), 1u) << c.name;
        auto grid = VoxToVoxelData::GenerateVoxelData(*file, 0, &error);
        ASSERT_TRUE(grid) << error;
        EXPECT_EQ(grid->Size, (Int3{c.side, c.side, c.side})) << c.name;

        std::set<uint8_t> colours;
        for (auto& v : file->models[0].voxels) colours.insert(v.colorIndex);
        EXPECT_GE(colours.size(), 16u) << c.name;

        std::ifstream in(FragmentFile::PathFor(base + ".vox", 0), std::ios::binary);
        ASSERT_TRUE(in) << c.name << ": no fragment file";
        std::stringstream text;
        text << in.rdbuf();
        // Has to exist before Parse runs, since the parser's warnings are counted as failures
        // through it.
        engine::LogCapture log;
        auto fragments = FragmentFile::Parse(text.str(), grid->CellCount(), c.name);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << c.name;
        // One slot per grid cell, holding the number of the fragment that claimed it, or -1 while
        // unclaimed. Checking the slot before writing it also catches a cell listed twice within
        // one fragment.
        std::vector<int> owner(size_t(grid->CellCount()), -1);
        for (const FragmentEntry& f : fragments)
            for (int cell : f.cells) {
                ASSERT_TRUE((*grid->Blocks)[cell].active)
                    << c.name << ": fragment " << f.number << " has empty cell";
                ASSERT_EQ(owner[size_t(cell)], -1) << c.name << ": cell " << cell << " in two fragments";
                owner[size_t(cell)] = f.number;
            }
        // The loop above only proves that listed cells are filled and unique; this pass goes the
        // other way and finds filled cells that no fragment lists.
        for (int i = 0; i < grid->CellCount(); ++i) {
            if ((*grid->Blocks)[i].active) {
                ASSERT_NE(owner[size_t(i)], -1) << c.name << ": cell " << i << " in no fragment";
            }
        }

        Mesher mesher;
        mesher.Start(*grid, MeshMode::Fast, engine::Allocator::Persistent, true);
        auto mesh = mesher.Take(false);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_FALSE(mesh->IsEmpty()) << c.name;
    }
}
