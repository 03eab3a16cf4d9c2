/*
 * Exercises the text format that stores a model's fragments: entries split by semicolons, cell
 * indices within them split by commas. Parse keeps what it can and warns about the rest, naming
 * the file; Format writes text that Parse reads back.
 */
#include "game/voxel/FragmentFile.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Shardwell;

namespace {

// The number counts empty and bad entries too, so it can be higher than the fragment's place in
// the result.
struct Expected {
    int number;
    std::vector<int> cells;
};

}  // namespace

TEST(FragmentFile, PathReplacesEveryVoxWithTheModelIndex) {
    EXPECT_EQ(FragmentFile::PathFor("city/tower.vox", 0), "city/tower_0.txt");
    EXPECT_EQ(FragmentFile::PathFor("Buildings/flats.vox", 12), "Buildings/flats_12.txt");
    EXPECT_EQ(FragmentFile::PathFor("a.vox/b.vox", 1), "a_1.txt/b_1.txt");
}

TEST(FragmentFile, ParsesEntriesAndSkipsBadOnes) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<Expected> fragments;
        int warnings;
    };
    // The cell count passed in is 100, so 0 to 99 are valid. A malformed number discards its whole
    // entry with one warning, while an index out of range costs only itself and one warning:
    // "100,5" keeps 5, and "500,600;1" warns twice. A number too large for an integer counts as
    // out of range, not as malformed.
    const Case cases[] = {
        {"worked example", "0,1,2,10;3,4; ;5", {{0, {0, 1, 2, 10}}, {1, {3, 4}}, {3, {5}}}, 0},
        {"empty entry between", "0,1;;2", {{0, {0, 1}}, {2, {2}}}, 0},
        {"trailing line break", "0,1;2\n;\r\n", {{0, {0, 1}}, {1, {2}}}, 0},
        {"blanks around numbers", " 7 ,\t8 ;\n9\n", {{0, {7, 8}}, {1, {9}}}, 0},
        {"empty pieces", "1,,2,", {{0, {1, 2}}}, 0},
        {"empty file", "", {}, 0},
        {"only separators", ";;;", {}, 0},
        {"word in an entry", "0,1;2,x3;4", {{0, {0, 1}}, {2, {4}}}, 1},
        {"number with junk", "0;12abc;1", {{0, {0}}, {2, {1}}}, 1},
        {"plus sign", "+1;2", {{1, {2}}}, 1},
        {"decimal", "1.5;2", {{1, {2}}}, 1},
        {"index past the grid", "0,99,1;100;2", {{0, {0, 99, 1}}, {2, {2}}}, 1},
        {"index at the grid size", "100,5", {{0, {5}}}, 1},
        {"negative index", "-1,3", {{0, {3}}}, 1},
        {"huge index", "99999999999999999999999,3;4", {{0, {3}}, {1, {4}}}, 1},
        {"every index bad", "500,600;1", {{1, {1}}}, 2},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto got = FragmentFile::Parse(c.text, 100, "Buildings/test_0.txt");
        ASSERT_EQ(got.size(), c.fragments.size()) << c.name;
        for (size_t f = 0; f < got.size(); ++f) {
            EXPECT_EQ(got[f].number, c.fragments[f].number) << c.name;
            EXPECT_EQ(got[f].cells, c.fragments[f].cells) << c.name;
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.name;
        if (c.warnings > 0) {
            EXPECT_TRUE(log.Contains("Buildings/test_0.txt")) << c.name;
        }
    }
}

TEST(FragmentFile, ControlBytesInsideAnEntryMakeItBad) {
    // An octal escape takes at most three digits, so this is a zero byte followed by the digit 3.
    // The length 7 is passed because the text would otherwise end at that byte.
    std::string text("1;2\0003;4", 7);
    engine::LogCapture log;
    auto got = FragmentFile::Parse(text, 10, "f.txt");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].number, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(FragmentFile, ManyProblemsAreSummarised) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "bad;";
    engine::LogCapture log;
    EXPECT_TRUE(FragmentFile::Parse(text, 10, "f.txt").empty());
    // Of the 50 bad entries 42 are only counted, so 8 get a warning of their own and the summary
    // makes the ninth.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), FragmentFile::kMaxWarnings + 1);
    EXPECT_TRUE(log.Contains("42 more problems"));
}

TEST(FragmentFile, FormatReadsBack) {
    std::vector<std::vector<int>> fragments = {{0, 1, 2}, {7}, {3, 4, 5, 6}};
    std::string text = FragmentFile::Format(fragments);
    EXPECT_EQ(text, "0,1,2;7;3,4,5,6");
    // Eight cells are just enough for index 7; a smaller count would drop it.
    auto back = FragmentFile::Parse(text, 8, "f.txt");
    ASSERT_EQ(back.size(), 3u);
    for (size_t f = 0; f < 3; ++f) EXPECT_EQ(back[f].cells, fragments[f]);
}
