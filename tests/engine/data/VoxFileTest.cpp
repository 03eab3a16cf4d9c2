/*
 * Builds .vox files byte by byte in memory and checks what the reader makes of them, and that what
 * the writer produces reads back the same. Small builders nest the way the format does: numbers
 * and texts fill chunk contents, Cat joins chunks, and File wraps them in the header and MAIN. The
 * tests then parse the bytes and compare models, palette and offsets, or look for a piece of the
 * expected error text.
 */
#include "engine/data/VoxFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using engine::VoxColor;
using engine::VoxFile;
using engine::VoxModel;
using engine::VoxVoxel;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 32 bits, lowest byte first: 300 becomes 2C 01 00 00, and -1 and 0xffffffff both
// give four FF bytes.
void U32(Bytes& b, int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint64_t(v) >> (8 * i)));
}

// `children` holds finished chunks, so the children size counts their 12-byte headers too.
Bytes Chunk(const char* id, const Bytes& content, const Bytes& children = {}) {
    Bytes b(id, id + 4);
    U32(b, int64_t(content.size()));
    U32(b, int64_t(children.size()));
    b.insert(b.end(), content.begin(), content.end());
    b.insert(b.end(), children.begin(), children.end());
    return b;
}

Bytes Size(int x, int y, int z) {
    Bytes c;
    U32(c, x);
    U32(c, y);
    U32(c, z);
    return Chunk("SIZE", c);
}

// A negative `count` means the true number, so a test that wants -1 in the file passes 0xffffffff.
Bytes Xyzi(const std::vector<VoxVoxel>& voxels, int64_t count = -1) {
    Bytes c;
    U32(c, count < 0 ? int64_t(voxels.size()) : count);
    for (auto v : voxels) c.insert(c.end(), {v.x, v.y, v.z, v.colorIndex});
    return Chunk("XYZI", c);
}

// MAIN starts at byte 8, so its content size is at 12, its children size at 16 and its children at
// 20; the tests that patch bytes rely on this.
Bytes File(const Bytes& children, int version = 150) {
    Bytes b{'V', 'O', 'X', ' '};
    U32(b, version);
    Bytes main = Chunk("MAIN", {}, children);
    b.insert(b.end(), main.begin(), main.end());
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::optional<VoxFile> Parse(const Bytes& b, std::string& error) {
    return VoxFile::Parse(b, "test.vox", error);
}

// Holds edge values: a voxel in the far corner, two in one cell that must both survive, a model
// with no voxels, and a side of 256 whose last coordinate, 255, still fits a byte. The palette's
// channels follow different patterns, so swapped channels show up.
VoxFile Sample() {
    VoxFile f;
    f.models.push_back(VoxModel{3, 4, 5, {{0, 0, 0, 1}, {2, 3, 4, 255}, {1, 1, 1, 17}, {1, 1, 1, 18}}});
    f.models.push_back(VoxModel{1, 1, 1, {}});
    f.models.push_back(VoxModel{256, 2, 1, {{255, 1, 0, 200}}});
    f.hasPalette = true;
    for (int i = 0; i < 256; ++i)
        f.palette[i] = VoxColor{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i ^ 0x5a)};
    return f;
}

}  // namespace

TEST(VoxFile, RoundTripKeepsModelsVoxelsAndPalette) {
    for (bool customPalette : {true, false}) {
        VoxFile f = Sample();
        if (!customPalette) {
            f.hasPalette = false;
            // The reader fills in the default palette when the file has none, so the expected side
            // needs it too.
            f.palette = VoxFile::DefaultPalette();
        }
        std::string error;
        auto bytes = f.Serialize(error);
        ASSERT_TRUE(bytes) << error;
        auto back = Parse(*bytes, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->models, f.models);
        EXPECT_EQ(back->palette, f.palette);
        EXPECT_EQ(back->hasPalette, customPalette);
    }
}

TEST(VoxFile, SaveAndLoadThroughAFile) {
    auto path = std::filesystem::temp_directory_path() / "razorline_voxfile_test.vox";
    VoxFile f = Sample();
    std::string error;
    ASSERT_TRUE(f.Save(path.string(), error)) << error;
    auto back = VoxFile::Load(path.string(), error);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->models, f.models);

    EXPECT_FALSE(VoxFile::Load("/nonexistent/dir/house.vox", error));
    EXPECT_NE(error.find("/nonexistent/dir/house.vox"), std::string::npos) << error;
}

TEST(VoxFile, PaletteEntryIsColourIndexPlusOne) {
    Bytes rgba;
    // Red holds the entry's place in the file. Index 200 therefore reads 199, and index 0, which
    // has no entry before it, takes the last one, 255.
    for (int i = 0; i < 256; ++i) rgba.insert(rgba.end(), {uint8_t(i), 0, 0, 255});
    std::string error;
    auto f = Parse(File(Cat({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}}), Chunk("RGBA", rgba)})), error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->ColorOf(f->models[0].voxels[0]).r, 0);  // index 1 -> entry 0
    EXPECT_EQ(f->palette[200].r, 199);
    EXPECT_EQ(f->palette[0].r, 255);
}

TEST(VoxFile, DefaultPaletteWhenTheFileHasNone) {
    std::string error;
    auto f = Parse(File(Cat({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}})})), error);
    ASSERT_TRUE(f) << error;
    EXPECT_FALSE(f->hasPalette);
    struct Case {
        int index;
        VoxColor color;
    };
    // The samples pin a pattern: from index 1 a 6x6x6 cube in steps of 51, blue changing fastest.
    // Index 215 is red and green five steps down and blue four: 1 + 36*5 + 6*5 + 4. Index 216
    // starts the red ramp where the cube's black would be, with green at 226 and blue at 236.
    // Index 0 is fully transparent.
    for (auto c : {Case{0, {0, 0, 0, 0}}, Case{1, {255, 255, 255, 255}}, Case{2, {255, 255, 204, 255}},
                   Case{7, {255, 204, 255, 255}}, Case{215, {0, 0, 51, 255}}, Case{216, {238, 0, 0, 255}},
                   Case{226, {0, 238, 0, 255}}, Case{236, {0, 0, 238, 255}}, Case{255, {17, 17, 17, 255}}}) {
        EXPECT_EQ(f->palette[c.index], c.color) << "index " << c.index;
    }
}

TEST(VoxFile, SkipsUnknownChunksAndMainContent) {
    Bytes main{'V', 'O', 'X', ' '};
    U32(main, 200);
    Bytes kids = Cat({Chunk("rOBJ", {1, 2, 3}, Chunk("IMAP", {9, 9})), Chunk("PACK", {1, 0, 0, 0}),
                      Size(2, 2, 2), Xyzi({{1, 1, 1, 9}}), Chunk("MATL", Bytes(40, 7)), Chunk("LAYR", {})});
    // MAIN's own three bytes push its first child from offset 20 to 23.
    Bytes mainChunk = Chunk("MAIN", {5, 5, 5}, kids);
    main.insert(main.end(), mainChunk.begin(), mainChunk.end());
    std::string error;
    auto f = Parse(main, error);
    ASSERT_TRUE(f) << error;
    ASSERT_EQ(f->models.size(), 1u);
    EXPECT_EQ(f->models[0].voxels[0], (VoxVoxel{1, 1, 1, 9}));
}

TEST(VoxFile, MalformedFilesGiveAClearError) {
    // Takes the bytes by value, so `good` stays intact for the next case.
    auto with = [](Bytes b, size_t at, std::initializer_list<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), b.begin() + long(at));
        return b;
    };
    Bytes good = File(Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}})}));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* expect;
    };
    // The patches hit File's offsets: 4 is the version, 8 the MAIN id, 12 its content size and 16
    // its children size. FF FF 00 00 claims 65535 bytes, far more than follow, and 00 00 00 80 is
    // the lowest signed 32-bit number. The oversized XYZI count claims a million voxels where four
    // bytes, one voxel, are left.
    std::vector<Case> cases = {
        {"empty", {}, "too short"},
        {"bad magic", with(good, 0, {'V', 'O', 'Y'}), "magic"},
        {"negative version", with(good, 4, {0xff, 0xff, 0xff, 0xff}), "version"},
        {"first chunk not MAIN", with(good, 8, {'M', 'A', 'I', 'X'}), "expected MAIN"},
        {"MAIN children past the end", with(good, 16, {0xff, 0xff, 0, 0}), "truncated"},
        {"negative chunk size", with(good, 12, {0, 0, 0, 0x80}), "negative"},
        {"SIZE too short", File(Chunk("SIZE", {1, 0, 0, 0})), "SIZE chunk too short"},
        {"zero side", File(Cat({Size(0, 2, 2), Xyzi({})})), "each side"},
        {"side too large", File(Cat({Size(257, 1, 1), Xyzi({})})), "each side"},
        {"huge side", File(Cat({Size(1, 0x7fffffff, 1), Xyzi({})})), "each side"},
        {"negative side", File(Cat({Size(-4, 1, 1), Xyzi({})})), "each side"},
        {"XYZI count past the end", File(Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}}, 1000000)})), "room for 1"},
        {"XYZI negative count", File(Cat({Size(2, 2, 2), Xyzi({}, 0xffffffffLL)})), "XYZI says -1"},
        {"XYZI without SIZE", File(Xyzi({{0, 0, 0, 1}})), "without a SIZE"},
        {"SIZE without XYZI", File(Size(2, 2, 2)), "SIZE without its XYZI"},
        {"two SIZE in a row", File(Cat({Size(2, 2, 2), Size(2, 2, 2), Xyzi({})})), "SIZE without its XYZI"},
        {"voxel outside", File(Cat({Size(2, 2, 2), Xyzi({{0, 2, 0, 1}})})), "voxel 0 at 0/2/0 lies outside"},
        {"short palette", File(Cat({Size(1, 1, 1), Xyzi({}), Chunk("RGBA", Bytes(1000, 1))})), "1024"},
        {"PACK count wrong", File(Cat({Chunk("PACK", {3, 0, 0, 0}), Size(1, 1, 1), Xyzi({})})),
         "PACK says 3"},
        {"PACK zero", File(Cat({Chunk("PACK", {0, 0, 0, 0}), Size(1, 1, 1), Xyzi({})})), "PACK says 0"},
        {"child header cut", Cat({File({}), Bytes{1, 2, 3}}), ""},
    };
    // The last case is valid: trailing bytes after MAIN are ignored. Make it a real fault instead by
    // claiming them as MAIN's children.
    cases.back().bytes = with(cases.back().bytes, 16, {3, 0, 0, 0});
    // The empty file is 20 bytes long, so the patch makes the three trailing bytes MAIN's
    // children, fewer than the 12 a chunk header needs.
    cases.back().expect = "truncated chunk header";
    for (const Case& c : cases) {
        std::string error;
        auto f = Parse(c.bytes, error);
        EXPECT_FALSE(f) << c.name;
        EXPECT_NE(error.find("test.vox: "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
}

TEST(VoxFile, EveryTruncationOfAValidFileIsAnError) {
    std::string error;
    auto bytes = Sample().Serialize(error);
    ASSERT_TRUE(bytes);
    // Stops one short of the full length, which does parse. A cut file still states the full size
    // of MAIN's children, so a cut that falls between two chunks is caught as well.
    for (size_t n = 0; n < bytes->size(); ++n) {
        Bytes cut(bytes->begin(), bytes->begin() + long(n));
        ASSERT_FALSE(Parse(cut, error)) << "prefix of " << n << " bytes";
    }
}

TEST(VoxFile, WriterRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* name;
        VoxModel model;
    };
    // A side must lie in 1 to 256 and a coordinate below its side: x = 2 in a side of 2 is the
    // first one out.
    for (const Case& c : {Case{"side 0", {0, 1, 1, {}}}, Case{"side 300", {300, 1, 1, {}}},
                          Case{"voxel outside", {2, 2, 2, {{2, 0, 0, 1}}}}}) {
        VoxFile f;
        f.models.push_back(c.model);
        std::string error;
        EXPECT_FALSE(f.Serialize(error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

namespace {

// Four bytes of length, then the characters with no terminator: "_t" becomes 02 00 00 00 5F 74.
Bytes Text(const std::string& s) {
    Bytes b(4 + s.size());
    for (int i = 0; i < 4; ++i) b[size_t(i)] = uint8_t(s.size() >> (8 * i));
    for (size_t i = 0; i < s.size(); ++i) b[4 + i] = uint8_t(s[i]);
    return b;
}

Bytes Int(int64_t v) {
    Bytes b(4);
    for (int i = 0; i < 4; ++i) b[size_t(i)] = uint8_t(uint64_t(v) >> (8 * i));
    return b;
}

// An empty dictionary is just a zero count, which Grp and Shp write as Int(0).
Bytes Dict(const std::vector<std::pair<std::string, std::string>>& entries) {
    Bytes b = Int(int64_t(entries.size()));
    for (auto& [k, v] : entries) b = Cat({b, Text(k), Text(v)});
    return b;
}

Bytes Trn(int id, int child, const std::vector<std::pair<std::string, std::string>>& frame, bool hidden = false,
          int layer = 0) {
    return Chunk("nTRN", Cat({Int(id), hidden ? Dict({{"_hidden", "1"}}) : Dict({}), Int(child), Int(-1),
                              Int(layer), Int(1), Dict(frame)}));
}

Bytes Grp(int id, const std::vector<int>& children) {
    Bytes c = Cat({Int(id), Int(0), Int(int64_t(children.size()))});
    for (int k : children) c = Cat({c, Int(k)});
    return Chunk("nGRP", c);
}

Bytes Shp(int id, int model) { return Chunk("nSHP", Cat({Int(id), Int(0), Int(1), Int(model), Int(0)})); }

}  // namespace

// Two models side by side as an editor stores them: a root transform, a group, one transform and shape per
// model. The translations place each model's centre; they must come out side by side, not piled at 0.
TEST(VoxFile, SceneGraphPlacesTurnsAndHidesModels) {
    const Bytes models = Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}, {1, 1, 1, 2}}), Size(4, 2, 1),
                              Xyzi({{0, 0, 0, 3}, {3, 1, 0, 4}})});
    struct Case {
        const char* name;
        Bytes graph;
        std::vector<std::array<int, 6>> expect;  // size x, y, z, offset x, y, z per shown model
        std::vector<VoxVoxel> firstVoxelsOfLast;
    };
    // A translation places the centre, so an offset is the translation less half the side, rounded
    // down. The 4x2x1 model at 10 -3 0 gets 10 - 2 = 8, -3 - 1 = -4 and 0 - 0 = 0. The quarter
    // turn takes x from -y and y from x, so voxel 3/1/0 lands at 0/3/0 and voxel 0/0/0 at 1/0/0.
    // Without a graph offsets stay 0, but a graph with no translation centres the model, as the
    // last case shows.
    const Case cases[] = {
        {"no graph: stored models at 0", {}, {{2, 2, 2, 0, 0, 0}, {4, 2, 1, 0, 0, 0}}, {{0, 0, 0, 3}, {3, 1, 0, 4}}},
        {"translated side by side",
         Cat({Trn(0, 1, {}), Grp(1, {2, 4}), Trn(2, 3, {{"_t", "1 1 1"}}), Shp(3, 0), Trn(4, 5, {{"_t", "10 -3 0"}}),
              Shp(5, 1)}),
         {{2, 2, 2, 0, 0, 0}, {4, 2, 1, 8, -4, 0}},
         {{0, 0, 0, 3}, {3, 1, 0, 4}}},
        {"translation accumulates down the graph",
         Cat({Trn(0, 1, {{"_t", "100 0 0"}}), Grp(1, {2}), Trn(2, 3, {{"_t", "1 1 1"}}), Shp(3, 0)}),
         {{2, 2, 2, 100, 0, 0}},
         {{0, 0, 0, 1}, {1, 1, 1, 2}}},
        // _r 17: row 0 takes -y... bits: first row index 1, sign bit 16 set; second row index 0: x and y swap
        // with a sign: a quarter turn about z.
        {"a quarter turn about z swaps the sides",
         Cat({Trn(0, 1, {}), Grp(1, {2}), Trn(2, 3, {{"_r", "17"}, {"_t", "0 0 0"}}), Shp(3, 1)}),
         {{2, 4, 1, -1, -2, 0}},
         {{1, 0, 0, 3}, {0, 3, 0, 4}}},
        {"hidden node left out",
         Cat({Trn(0, 1, {}), Grp(1, {2, 4}), Trn(2, 3, {{"_t", "1 1 1"}}, true), Shp(3, 0), Trn(4, 5, {}),
              Shp(5, 1)}),
         {{4, 2, 1, -2, -1, 0}},
         {{0, 0, 0, 3}, {3, 1, 0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto f = Parse(File(Cat({models, c.graph})), error);
        ASSERT_TRUE(f) << error;
        // With a graph the result holds the shapes it shows, not the models stored: the
        // accumulating case stores two and yields one.
        ASSERT_EQ(f->models.size(), c.expect.size());
        for (size_t i = 0; i < c.expect.size(); ++i) {
            const VoxModel& m = f->models[i];
            EXPECT_EQ((std::array<int, 6>{m.sizeX, m.sizeY, m.sizeZ, m.offsetX, m.offsetY, m.offsetZ}),
                      c.expect[i])
                << "model " << i;
        }
        EXPECT_EQ(f->models.back().voxels, c.firstVoxelsOfLast);
    }
}

TEST(VoxFile, WritesOffsetsAsASceneGraphThatReadsBack) {
    VoxFile file;
    file.models.push_back(VoxModel{3, 3, 3, {{0, 0, 0, 1}}, 0, 0, 0});
    // To come back at 5/-2/7 the centre has to be stored as 6/0/7, adding halves of 1, 2 and 0.
    // For odd sides the writer and reader must round the half the same way.
    file.models.push_back(VoxModel{2, 4, 1, {{1, 3, 0, 2}}, 5, -2, 7});
    std::string error;
    auto bytes = file.Serialize(error);
    ASSERT_TRUE(bytes) << error;
    auto back = VoxFile::Parse(*bytes, "round.vox", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->models, file.models);
}

TEST(VoxFile, BrokenSceneGraphsGiveAClearError) {
    const Bytes model = Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}})});
    struct Case {
        const char* name;
        Bytes graph;
        const char* error;
    };
    // The model in front is valid, so the fault lies in the graph alone. A rotation of 0 makes the
    // first two rows both pick column 0, which no turn can do. In the cycle, the group names the
    // root as its child.
    const Case cases[] = {
        {"missing child", Cat({Trn(0, 7, {})}), "names node 7"},
        {"cycle", Cat({Trn(0, 1, {}), Grp(1, {0})}), "loops through node 0"},
        {"shape of a model the file lacks", Cat({Trn(0, 1, {}), Shp(1, 3)}), "names model 3"},
        {"rotation not a turn", Cat({Trn(0, 1, {{"_r", "0"}}), Shp(1, 0)}), "not a 90-degree turn"},
        {"translation not numbers", Cat({Trn(0, 1, {{"_t", "a b c"}}), Shp(1, 0)}), "translation \"a b c\""},
        {"node chunk cut short", Chunk("nTRN", {1, 0}), "nTRN chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Parse(File(Cat({model, c.graph})), error));
        EXPECT_NE(error.find("test.vox: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A tiny file may declare huge models: the reader refuses past the budget before reading their voxels, so
// nothing is allocated for them; at the budget it still reads.
TEST(VoxFile, ModelsBeyondTheCellBudgetAreRefusedBeforeAllocating) {
    auto declaring = [](int models) {
        Bytes kids;
        // Costs 40 bytes a model, 24 for SIZE and 16 for an XYZI with no voxels, so eight make 340
        // with the 20 in front.
        for (int i = 0; i < models; ++i) kids = Cat({kids, Size(256, 256, 256), Xyzi({})});
        return File(kids);
    };
    std::string error;
    const Bytes eight = declaring(8);
    EXPECT_LT(eight.size(), 400u);
    // One model declares 256*256*256 = 16777216 cells. Four reach 67108864 exactly and the fifth
    // passes it, so the message stops at model 4 although the file goes on to 7.
    EXPECT_FALSE(Parse(eight, error));
    EXPECT_NE(error.find("test.vox: models 0 to 4 declare 83886080 cells together, more than the budget of "
                         "67108864"),
              std::string::npos)
        << error;
    auto four = Parse(declaring(4), error);
    ASSERT_TRUE(four) << error;
    EXPECT_EQ(four->models.size(), 4u);
}
