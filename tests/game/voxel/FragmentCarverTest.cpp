/*
 * Checks how a grid is carved into fragments: a seed cell near the low corner takes the filled
 * cells within a drawn radius, and this repeats until none are left. The radius source is passed
 * in, so the tests can fix it or draw it from a seeded generator.
 */
#include "game/voxel/FragmentCarver.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace Shardwell;

namespace {

VoxelData Solid(Int3 size) {
    VoxelData g = VoxelData::Empty(size);
    for (int i = 0; i < g.CellCount(); ++i) g.Blocks->Set(i, Voxel(engine::Color{50, 60, 70, 255}, true));
    return g;
}

// Ignores the limits it is handed, so a test can use a radius outside them, such as 0.5 with
// limits 2 and 5, or NaN.
FragmentCarver::RandomRange Fixed(float r) {
    return [r](float, float) { return r; };
}

}  // namespace

TEST(FragmentCarver, SeedFavoursLowCorners) {
    VoxelData g = VoxelData::Empty({6, 6, 6});
    // Squared distances from cell (0, 0, 0) are 9, 25 and 3, so (1, 1, 1) is chosen. The grid
    // itself is empty: candidates come from the list alone.
    std::vector<int> filled = {g.To1D(3, 0, 0), g.To1D(0, 5, 0), g.To1D(1, 1, 1)};
    EXPECT_EQ(FragmentCarver::SeedCell(g, filled), g.To1D(1, 1, 1));
    EXPECT_EQ(FragmentCarver::SeedCell(g, {}), -1);
}

TEST(FragmentCarver, FirstFragmentOfASolidCube) {
    struct Case {
        float radius;
        size_t firstSize;
    };
    // Distances are measured from the corner and the radius is included. Radius 2 takes the 8
    // cells of the 2 x 2 x 2 corner and the 3 cells two steps along an axis, 11 in all; 3.5
    // reaches the far corner at about 3.46.
    for (auto c : {Case{2.0f, 11}, Case{3.5f, 27}, Case{0.5f, 1}}) {
        auto fragments = FragmentCarver::Carve(Solid({3, 3, 3}), 2, 5, Fixed(c.radius));
        ASSERT_TRUE(fragments);
        ASSERT_FALSE(fragments->empty());
        EXPECT_EQ((*fragments)[0].size(), c.firstSize) << c.radius;
        EXPECT_EQ((*fragments)[0][0], 0) << "the corner cell seeds the first fragment";
    }
}

TEST(FragmentCarver, EveryFilledCellLandsInExactlyOneFragment) {
    std::mt19937 rng(77);
    VoxelData g = VoxelData::Empty({17, 9, 13});
    for (int i = 0; i < g.CellCount(); ++i)
        if (rng() % 3) g.Blocks->Set(i, Voxel(engine::Color{1, 2, 3, 255}, true));
    std::mt19937 draw(5);
    auto random = [&](float lo, float hi) { return lo + (hi - lo) * float(draw() % 1001) / 1000.0f; };
    auto fragments = FragmentCarver::Carve(g, 2, 5, random);
    ASSERT_TRUE(fragments);
    std::set<int> seen;
    for (auto& f : *fragments) {
        EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
        for (int i : f) {
            EXPECT_TRUE((*g.Blocks)[i].active);
            EXPECT_TRUE(seen.insert(i).second) << "cell " << i << " twice";
        }
    }
    EXPECT_EQ(int(seen.size()), g.Blocks->ActiveCount());
}

TEST(FragmentCarver, RadiusThatTakesNothingFailsWithAnError) {
    engine::LogCapture log;
    // NaN compares false with every number, so not even the seed cell is within reach and carving
    // would never get any further.
    EXPECT_FALSE(FragmentCarver::Carve(Solid({4, 4, 4}), 2, 5, Fixed(NAN)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Calculating fragments caused Stackoverflow"));
}

TEST(FragmentCarver, EmptyGridHasNoFragments) {
    auto fragments = FragmentCarver::Carve(VoxelData::Empty({4, 4, 4}), 2, 5, Fixed(3));
    ASSERT_TRUE(fragments);
    // Nothing to carve is a success with an empty list, unlike the failed result above.
    EXPECT_TRUE(fragments->empty());
}
