/*
 * Checks how voxel grids are filled, stored and read back. Model records or a parsed vox file go
 * through VoxToVoxelData into a VoxelData, whose Blocks hold the cells. The tests read these back
 * through Blocks itself, the flat array of GetVoxels, id snapshots or the packed filled bits, and
 * the views have to agree. A plain copy of VoxelData shares its Blocks with the source, while
 * DeepCopy gives cells of its own. Cells are numbered x + X * (y + Y * z) throughout.
 */
#include "game/voxel/VoxToVoxelData.h"
#include "game/voxel/VoxelBlocks.h"
#include "game/voxel/VoxelData.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Shardwell;
using engine::Color;
using engine::Vector3;

// The constructor takes file colours in 0..255 and stores them in 0..1 with alpha set to 1. The
// fraction is cut off and the low byte kept: 300.7 becomes 300, then 300 - 256 = 44, and -1 wraps
// to 255. The last case matches a conversion that clamps to int before the byte is taken: 1e30
// ends at 2147483647, whose low byte is 255, while -1e30 and NaN give 0.
TEST(Voxel, ImportsFileColoursByTruncatingToABYteAndDroppingAlpha) {
    struct Case {
        Color file;
        Color cell;
    };
    for (auto c : {Case{{200, 100, 50, 0}, {200 / 255.f, 100 / 255.f, 50 / 255.f, 1}},
                   Case{{255, 255, 255, 255}, {1, 1, 1, 1}},
                   Case{{256, 511.9f, 300.7f, 9}, {0, 255 / 255.f, 44 / 255.f, 1}},
                   Case{{-1, 0.99f, 12.5f, 0}, {1, 0, 12 / 255.f, 1}},
                   Case{{1e30f, -1e30f, NAN, 3}, {255 / 255.f, 0, 0, 1}}}) {
        Voxel v(c.file, true);
        EXPECT_EQ(v.color, c.cell) << c.file.r << " " << c.file.g << " " << c.file.b;
        EXPECT_TRUE(v.active);
    }
    Voxel empty;
    EXPECT_FALSE(empty.active);
    EXPECT_EQ(empty.color, (Color{0, 0, 0, 1}));
}

TEST(VoxelData, FlatIndexAndBack) {
    VoxelData g = VoxelData::Empty({2, 3, 4});
    // 1 + 2 * (2 + 3 * 3) = 23, the last of the 24 cells; the static helper must give the same
    // number.
    EXPECT_EQ(g.To1D(1, 2, 3), 23);
    EXPECT_EQ(g.To3D(23), (Int3{1, 2, 3}));
    EXPECT_EQ(VoxToVoxelData::To1D({1, 2, 3}, {2, 3, 4}), 23);
    for (int i = 0; i < g.CellCount(); ++i) {
        Int3 p = g.To3D(i);
        ASSERT_EQ(g.To1D(p.x, p.y, p.z), i);
    }
}

TEST(VoxelData, GetVoxelsMarksFilledCells) {
    VoxelData g = VoxelData::Empty({3, 3, 1});
    g.Blocks->Set(5, Voxel(Color{1, 2, 3, 255}, true));
    std::vector<int> expect(9, 0);
    expect[5] = 1;
    EXPECT_EQ(g.GetVoxels(), expect);
    g.Blocks->SetActive(5, false);
    EXPECT_EQ(g.GetVoxels(), std::vector<int>(9, 0));
    EXPECT_EQ(g.Blocks->ActiveCount(), 0);
}

TEST(VoxelData, CopiesShareCellsUnlessDeepCopied) {
    VoxelData a = VoxelData::Empty({2, 2, 2});
    VoxelData shared = a;
    VoxelData deep = a.DeepCopy();
    a.Blocks->Set(3, Voxel(Color{9, 9, 9, 255}, true));
    EXPECT_TRUE((*shared.Blocks)[3].active);
    EXPECT_FALSE((*deep.Blocks)[3].active);
    EXPECT_EQ(a.Blocks->ActiveCount(), 1);
    EXPECT_EQ(deep.Blocks->ActiveCount(), 0);
}

TEST(VoxToVoxelData, BuildsTheGridOfAModel) {
    std::vector<PlacedVoxel> records = {
        {{0, 0, 0}, {200, 100, 50, 0}, {}},
        {{1, 2, 3}, {10, 20, 30, 255}, {}},
        {{1, 2, 3}, {40, 50, 60, 255}, {}},  // same cell: the later record wins
    };
    // The size is cut to whole cells, 2.7 to 2, so x runs from 0 to 1. Three records fill two
    // cells because two of them name (1, 2, 3), flat index 23; a repeated cell counts once and is
    // no error.
    auto grid = VoxToVoxelData::GenerateVoxelData(Vector3{2.7f, 3, 4}, records);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Size, (Int3{2, 3, 4}));
    EXPECT_EQ(grid->Blocks->ActiveCount(), 2);
    EXPECT_EQ((*grid->Blocks)[0].color, (Color{200 / 255.f, 100 / 255.f, 50 / 255.f, 1}));
    EXPECT_EQ((*grid->Blocks)[23].color, (Color{40 / 255.f, 50 / 255.f, 60 / 255.f, 1}));

    auto empty = VoxToVoxelData::GenerateVoxelData(Vector3{4, 4, 4}, {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->CellCount(), 64);
    EXPECT_EQ(empty->Blocks->ActiveCount(), 0);
}

TEST(VoxToVoxelData, RecordOutsideTheGridEndsTheConversion) {
    struct Case {
        Vector3 position;
        const char* logged;
    };
    // In a grid of size 2 the valid coordinates are 0 and 1, so 2 is the first past the end. 1e20
    // does not fit an int and is logged clamped to 2147483647.
    for (auto c : {Case{{2, 0, 0}, "Array Position: 2/0/0"}, Case{{0, -1, 0}, "Array Position: 0/-1/0"},
                   Case{{0, 0, 1e20f}, "Array Position: 0/0/2147483647"}}) {
        engine::LogCapture log;
        std::vector<PlacedVoxel> records = {{{0, 0, 0}, {1, 1, 1, 255}, {}},
                                            {c.position, {1, 1, 1, 255}, {}}};
        std::string error;
        EXPECT_FALSE(VoxToVoxelData::GenerateVoxelData(Vector3{2, 2, 2}, records, &error));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Error sorting Voxel Array! \n Voxel: 1, "))
            << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_FALSE(error.empty());
    }
    // With no records to blame, the size alone has to be refused: a negative side, a NaN, and 1e9
    // * 1e9 = 1e18 cells, far more than an int index can number.
    for (Vector3 size : {Vector3{-1, 2, 2}, Vector3{NAN, 1, 1}, Vector3{1e9f, 1e9f, 1}}) {
        engine::LogCapture log;
        EXPECT_FALSE(VoxToVoxelData::GenerateVoxelData(size, {}));
    }
}

TEST(VoxToVoxelData, ReadsAModelOfAVoxFile) {
    engine::VoxFile file;
    // A file voxel is x, y, z and a palette index. Index 3 reads palette[3] directly, with no
    // shift by one. Records keeps the raw 0..255 values and the alpha of 0; the scaling to 0..1
    // and the opaque alpha come with the cell.
    file.models.push_back({2, 1, 1, {{1, 0, 0, 3}}});
    file.hasPalette = true;
    file.palette[3] = engine::VoxColor{200, 100, 50, 0};
    std::vector<PlacedVoxel> records = VoxToVoxelData::Records(file, 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Position, (Vector3{1, 0, 0}));
    EXPECT_EQ(records[0].Color, (Color{200, 100, 50, 0}));
    auto grid = VoxToVoxelData::GenerateVoxelData(file, 0);
    ASSERT_TRUE(grid);
    EXPECT_FALSE((*grid->Blocks)[0].active);
    EXPECT_EQ((*grid->Blocks)[1].color, (Color{200 / 255.f, 100 / 255.f, 50 / 255.f, 1}));
    std::string error;
    EXPECT_FALSE(VoxToVoxelData::GenerateVoxelData(file, 1, &error));
    EXPECT_FALSE(error.empty());
}

TEST(VoxelBlocks, AnIdSnapshotKeepsTheIdsItWasTakenWith) {
    // Three pages of ids; writes after the snapshot land on both sides of a page border and in the last,
    // partial page.
    const int n = 2 * VoxelBlocks::kPageCells + 100;
    VoxelBlocks blocks(n);
    const Color red{200, 0, 0, 255}, blue{0, 0, 200, 255};
    for (int i : {5, VoxelBlocks::kPageCells - 1, VoxelBlocks::kPageCells, n - 1})
        blocks.Set(i, Voxel(red, true));
    const uint16_t redId = blocks.ColorId(5);
    ASSERT_NE(redId, 0);
    std::vector<VoxelBlocks::IdPage> snapshot = blocks.IdSnapshot();
    ASSERT_EQ(snapshot.size(), 3u);
    // Finds a cell's id in the snapshot: page i / kPageCells, offset i % kPageCells, so cell
    // kPageCells is entry 0 of page 1.
    auto seen = [&](int i) {
        return snapshot[size_t(i / VoxelBlocks::kPageCells)][size_t(i % VoxelBlocks::kPageCells)];
    };

    struct Write {
        int cell;
        bool fill;
    };
    // Every write changes what the snapshot saw: red cells are cleared, the last cell of page 0
    // turns blue, and n - 2, empty until now, is filled. A write that reached a shared page would
    // show through in the snapshot.
    const Write writes[] = {{5, false}, {VoxelBlocks::kPageCells - 1, true}, {VoxelBlocks::kPageCells, false},
                            {n - 1, false}, {n - 2, true}};
    for (const Write& w : writes) {
        if (w.fill)
            blocks.Set(w.cell, Voxel(blue, true));
        else
            blocks.Clear(w.cell);
    }
    for (const Write& w : writes) {
        EXPECT_EQ(blocks.ColorId(w.cell) != 0, w.fill) << "cell " << w.cell;
        const bool wasRed = w.cell != n - 2;
        EXPECT_EQ(seen(w.cell), wasRed ? redId : 0) << "cell " << w.cell << " in the snapshot";
    }
    EXPECT_NE(blocks.ColorId(VoxelBlocks::kPageCells - 1), redId);
    // Without a snapshot held, a write goes to the page itself.
    snapshot.clear();
    std::vector<VoxelBlocks::IdPage> again = blocks.IdSnapshot();
    // The raw pointer does not hold the page, so after the snapshot is cleared nothing but blocks
    // does. A copy made on the next write would change the address, and page[7] would not show the
    // new id.
    const uint16_t* page = again[0].get();
    again.clear();
    blocks.Set(7, Voxel(red, true));
    EXPECT_EQ(blocks.IdSnapshot()[0].get(), page);
    EXPECT_EQ(page[7], redId);
}

TEST(VoxelBlocks, CellsReadBackAsWrittenWithTheirFilledBits) {
    // A grid wider than one 64-bit row word, so the filled bits of a row span two words.
    VoxelData g = VoxelData::Empty({70, 3, 2});
    const Color red{200, 0, 0, 255}, blue{0, 0, 200, 255};
    const Voxel redCell(red, true), blueCell(blue, true);
    struct Write {
        const char* what;
        int cell;
        void (*apply)(VoxelBlocks&, int);
        bool active;
        Color color;
    };
    // All writes go to one grid but to different cells, so none hides another's result. Cells 64
    // and 65 lie in the second word of row 0, and 69 + 70 * 2 = 209 is the last cell of row 2.
    // Releasing keeps the colour, Clear resets it to that of an empty voxel, and SetColor stores
    // its 0..1 value as given without filling the cell.
    const Write writes[] = {
        {"filled red", 3, [](VoxelBlocks& b, int i) { b.Set(i, Voxel(Color{200, 0, 0, 255}, true)); }, true,
         redCell.color},
        {"filled past the first word", 69 + 70 * 2,
         [](VoxelBlocks& b, int i) { b.Set(i, Voxel(Color{0, 0, 200, 255}, true)); }, true, blueCell.color},
        {"released keeps its colour", 64,
         [](VoxelBlocks& b, int i) {
             b.Set(i, Voxel(Color{0, 0, 200, 255}, true));
             b.SetActive(i, false);
         },
         false, blueCell.color},
        {"refilled after release", 65,
         [](VoxelBlocks& b, int i) {
             b.Set(i, Voxel(Color{200, 0, 0, 255}, true));
             b.SetActive(i, false);
             b.SetActive(i, true);
         },
         true, redCell.color},
        {"coloured while empty", 300, [](VoxelBlocks& b, int i) { b.SetColor(i, Color{0.25f, 0.5f, 0.75f, 1}); },
         false, Color{0.25f, 0.5f, 0.75f, 1}},
        {"cleared", 301,
         [](VoxelBlocks& b, int i) {
             b.Set(i, Voxel(Color{200, 0, 0, 255}, true));
             b.Clear(i);
         },
         false, Voxel::Empty().color},
    };
    for (const Write& w : writes) w.apply(*g.Blocks, w.cell);
    int filled = 0;
    for (const Write& w : writes) {
        const Voxel v = (*g.Blocks)[w.cell];
        EXPECT_EQ(v.active, w.active) << w.what;
        EXPECT_EQ(v.color, w.color) << w.what;
        EXPECT_EQ(g.GetVoxels()[size_t(w.cell)], w.active ? 1 : 0) << w.what;
        filled += w.active;
    }
    EXPECT_EQ(g.Blocks->ActiveCount(), filled);
    // The filled bits say exactly which cells are filled: row y + Y * z, bit x.
    std::span<const uint64_t> bits = g.Blocks->FilledBits();
    const int words = g.Blocks->RowWords();
    ASSERT_EQ(words, 2);
    for (int i = 0; i < g.CellCount(); ++i) {
        const Int3 p = g.To3D(i);
        // The 3 is the grid's Y. Cell 209 is (69, 2, 0): row 2, word 2 * 2 + 69 / 64 = 5, bit 69 %
        // 64 = 5.
        const uint64_t word = bits[size_t(p.y + 3 * p.z) * size_t(words) + size_t(p.x / 64)];
        EXPECT_EQ(((word >> (p.x % 64)) & 1) != 0, g.Blocks->IsActive(i)) << "cell " << i;
    }
}

TEST(VoxelBlocks, ACopyIsIndependentOfItsSource) {
    VoxelData a = VoxelData::Empty({4, 4, 4});
    // Cell 5 is filled and cell 6 released with its colour kept, so the copy has both states to
    // take over. Later changes go both ways: the source ends with no filled cell, the copy with 5,
    // 6 and 7.
    a.Blocks->Set(5, Voxel(Color{10, 20, 30, 255}, true));
    a.Blocks->Set(6, Voxel(Color{10, 20, 30, 255}, true));
    a.Blocks->SetActive(6, false);
    VoxelData b = a.DeepCopy();
    a.Blocks->Clear(5);
    b.Blocks->Set(7, Voxel(Color{1, 2, 3, 255}, true));
    b.Blocks->SetActive(6, true);
    EXPECT_FALSE((*a.Blocks)[5].active);
    EXPECT_TRUE((*b.Blocks)[5].active);
    EXPECT_EQ((*b.Blocks)[5].color, (Color{10 / 255.f, 20 / 255.f, 30 / 255.f, 1}));
    EXPECT_FALSE((*a.Blocks)[7].active);
    EXPECT_FALSE((*a.Blocks)[6].active);
    EXPECT_EQ((*a.Blocks)[6].color, (Color{10 / 255.f, 20 / 255.f, 30 / 255.f, 1}));
    EXPECT_TRUE((*b.Blocks)[6].active);
    EXPECT_EQ(a.Blocks->ActiveCount(), 0);
    EXPECT_EQ(b.Blocks->ActiveCount(), 3);
}

TEST(VoxelBlocks, MemoryFollowsTheFilledCellsNotTheBox) {
    // A 128-cubed box with a few cells in one corner costs little more than one page of ids; filled
    // everywhere, a little over two bytes a cell.
    VoxelData sparse = VoxelData::Empty({128, 128, 128});
    for (int i = 0; i < 10; ++i) sparse.Blocks->Set(i, Voxel(Color{200, 0, 0, 255}, true));
    const double cells = double(sparse.CellCount());
    EXPECT_LT(double(sparse.Blocks->MemoryBytes()), 0.4 * cells);
    VoxelData full = VoxelData::Empty({128, 128, 128});
    // Seven colours keep the palette tiny, so the cost is mainly a two-byte id and one filled bit
    // a cell: 2 + 0.125 = 2.125, under the limit of 2.3.
    for (int i = 0; i < full.CellCount(); ++i) full.Blocks->Set(i, Voxel(Color{float(i % 7), 0, 0, 255}, true));
    EXPECT_LT(double(full.Blocks->MemoryBytes()), 2.3 * cells);
}

TEST(VoxelBlocks, MoreColoursThanIdsTakeTheNearestAndSayWhy) {
    const int n = VoxelBlocks::kMaxPalette + 2;
    VoxelBlocks blocks(n);
    // Every id taken by red and green steps (blue 0), then two more with blue 100 over the first two.
    auto colourOf = [](int i) {
        const int k = i < VoxelBlocks::kMaxPalette ? i : i - VoxelBlocks::kMaxPalette;
        return Color{float(k % 256), float(k / 256), i < VoxelBlocks::kMaxPalette ? 0.0f : 100.0f, 255};
    };
    engine::LogCapture log;
    // The order matters: the palette must be full before the last two cells arrive. Cell n - 2
    // then asks for (0, 0, 100), which is 100 away from the held (0, 0, 0) and slightly farther
    // from (1, 0, 0).
    for (int i = 0; i < n; ++i) blocks.Set(i, Voxel(colourOf(i), true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "distinct colours"));
    EXPECT_EQ(blocks.ActiveCount(), n);
    EXPECT_EQ(int(blocks.Palette().size()), VoxelBlocks::kMaxPalette);
    EXPECT_FALSE(blocks.ExactColorsNeeded());
    for (int i = 0; i < VoxelBlocks::kMaxPalette; ++i) ASSERT_EQ(blocks[i].color, Voxel(colourOf(i), true).color);
    // The two past the end take the nearest held colours: those of cells 0 and 1.
    EXPECT_TRUE(blocks[n - 2].active);
    EXPECT_EQ(blocks[n - 2].color, blocks[0].color);
    EXPECT_EQ(blocks[n - 1].color, blocks[1].color);
}
