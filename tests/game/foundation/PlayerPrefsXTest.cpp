/*
 * Pins down how arrays, lists, vectors and dictionaries are stored as text under a single
 * preference key. Writers are checked against the exact text, then values are written and read
 * back, and finally hand-written text goes straight into the store to show how the readers treat
 * odd or damaged input. The exact texts matter because data saved earlier has to stay readable.
 * The store is shared, so it is reset before each test.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <gtest/gtest.h>

using namespace engine;
using Vantora::PlayerPrefsX;

namespace {
class PrefsX : public ::testing::Test {
protected:
    void SetUp() override { Prefs::ResetForTests(); }
};
}  // namespace

TEST_F(PrefsX, WritesTheExactTexts) {
    struct Case {
        const char* what;
        std::function<bool()> write;
        std::string text;
    };
    // Elements are joined by a bar, and strings by a line break unless a separator is given. The
    // 2-D form differs: each number is followed by a comma and each row by a bar, so the text ends
    // in ",|". Dictionaries put a comma between key and value.
    std::vector<Case> cases = {
        {"ints", [] { return PlayerPrefsX::SetIntArray("k", {3, 0, 12}); }, "3|0|12"},
        {"one int", [] { return PlayerPrefsX::SetIntArray("k", {7}); }, "7"},
        {"negative ints", [] { return PlayerPrefsX::SetIntList("k", {-1, 2}); }, "-1|2"},
        {"floats", [] { return PlayerPrefsX::SetFloatArray("k", {0.5f, 2.0f}); }, "0.5|2"},
        {"bools", [] { return PlayerPrefsX::SetBoolArray("k", {true, false, true}); }, "True|False|True"},
        {"vector", [] { return PlayerPrefsX::SetVector3("k", {1, 2.5f, 0}); }, "1|2.5|0"},
        {"strings", [] { return PlayerPrefsX::SetStringArray("k", {"a b", "c"}); }, "a b\nc"},
        {"strings with separator", [] { return PlayerPrefsX::SetStringArray("k", ';', {"x", "y"}); }, "x;y"},
        {"one empty string", [] { return PlayerPrefsX::SetStringArray("k", {""}); }, ""},
        {"2-D", [] { return PlayerPrefsX::Set2DIntArray("k", {{1, 2}, {3, 4}}); }, "1,2,|3,4,|"},
        {"int dictionary", [] { return PlayerPrefsX::SetIntDictionary("k", {{1, 5}, {2, 7}}); }, "1,5|2,7"},
        {"string dictionary", [] { return PlayerPrefsX::SetStringDictionary("k", {{1, "red"}, {2, "blue"}}); },
         "1,red|2,blue"},
    };
    for (auto& c : cases) {
        // All cases write the same key, so it is cleared first; a writer that did nothing could
        // otherwise pass on older text.
        Prefs::DeleteAll();
        EXPECT_TRUE(c.write()) << c.what;
        EXPECT_EQ(Prefs::GetString("k"), c.text) << c.what;
    }
}

TEST_F(PrefsX, RoundTrips) {
    PlayerPrefsX::SetIntArray("i", {3, 0, 12});
    EXPECT_EQ(PlayerPrefsX::GetIntArray("i"), (std::vector<int>{3, 0, 12}));
    // The floats are compared exactly, so the text must carry enough digits to rebuild the same
    // value, even for 0.1 and 1e-7.
    PlayerPrefsX::SetFloatArray("f", {0.1f, -3.25f, 1e-7f});
    EXPECT_EQ(PlayerPrefsX::GetFloatArray("f"), (std::vector<float>{0.1f, -3.25f, 1e-7f}));
    PlayerPrefsX::SetBoolList("b", {false, true});
    EXPECT_EQ(PlayerPrefsX::GetBoolList("b"), (std::vector<bool>{false, true}));
    // The empty string in the middle must keep its place; dropping it while splitting would return
    // two elements instead of three.
    PlayerPrefsX::SetStringList("s", {"one", "", "three"});
    EXPECT_EQ(PlayerPrefsX::GetStringList("s"), (std::vector<std::string>{"one", "", "three"}));
    PlayerPrefsX::SetStringArray("e", {""});
    EXPECT_EQ(PlayerPrefsX::GetStringArray("e"), (std::vector<std::string>{""}));
    std::vector<std::vector<int>> grid = {{1, 2, 3}, {4, 5, 6}};
    PlayerPrefsX::Set2DIntArray("g", grid);
    EXPECT_EQ(PlayerPrefsX::Get2DIntArray("g"), grid);
    PlayerPrefsX::SetVector3("v", {1, 2, 3});
    Vector3 v = PlayerPrefsX::GetVector3("v");
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.z, 3);
}

TEST_F(PrefsX, AbsentKeysAndEmptyCollections) {
    EXPECT_TRUE(PlayerPrefsX::GetIntArray("UnlockedSkins").empty());
    // The extra arguments are a default value and a count, used when the key is absent: one 0
    // here, two "d" below, and 2 rows of 3 nines for the grid.
    EXPECT_EQ(PlayerPrefsX::GetIntArray("UnlockedSkins", 0, 1), (std::vector<int>{0}));
    EXPECT_FALSE(Prefs::HasKey("UnlockedSkins"));  // reading a default stores nothing
    EXPECT_EQ(PlayerPrefsX::GetStringArray("x", "d", 2), (std::vector<std::string>{"d", "d"}));
    EXPECT_EQ(PlayerPrefsX::Get2DIntArray("x", 9, 2, 3), (std::vector<std::vector<int>>(2, {9, 9, 9})));
    EXPECT_TRUE(PlayerPrefsX::GetIntDictionary("x").empty());

    // The key is written first so that the empty write has something to remove. That write returns
    // false even though it changes the store.
    PlayerPrefsX::SetIntArray("k", {1});
    EXPECT_FALSE(PlayerPrefsX::SetIntArray("k", {}));  // an empty collection removes the key
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(PrefsX, ReadingRules) {
    Prefs::SetString("v", "1|2");
    Vector3 v = PlayerPrefsX::GetVector3("v");
    EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0);  // two elements read back as zero
    // The words for true and false are read without regard to case, although the writer uses only
    // "True" and "False".
    Prefs::SetString("b", "TRUE|false|True");
    EXPECT_EQ(PlayerPrefsX::GetBoolArray("b"), (std::vector<bool>{true, false, true}));
    // The later pair for key 1 replaces 5 with 9, and the piece without a comma is skipped without
    // losing the rest.
    Prefs::SetString("d", "1,5|2,7|1,9|junk");
    EXPECT_EQ(PlayerPrefsX::GetIntDictionary("d"), (PlayerPrefsX::IntDictionary{{1, 9}, {2, 7}}));
    // The value ends at the second comma, so "1,a,b" gives "a". Text containing commas does not
    // survive in a string dictionary.
    Prefs::SetString("sd", "1,a,b|2,c");
    EXPECT_EQ(PlayerPrefsX::GetStringDictionary("sd"), (PlayerPrefsX::StringDictionary{{1, "a"}, {2, "c"}}));
}

TEST_F(PrefsX, DamagedTextReadsAsTheDefaultWithALogLine) {
    struct Case {
        const char* stored;
        std::vector<int> expected;
    };
    // One bad element discards the whole array: "1|x|3" gives the default {0}, not {1, 3}. A
    // number too large for an int counts as bad, while spaces around a number are accepted.
    for (Case c : {Case{"1|x|3", {0}}, Case{"", {0}}, Case{"1||2", {0}}, Case{"99999999999", {0}},
                   Case{" 4 | 5 ", {4, 5}}}) {
        Prefs::SetString("UnlockedSwords", c.stored);
        LogCapture log;
        EXPECT_EQ(PlayerPrefsX::GetIntArray("UnlockedSwords", 0, 1), c.expected) << c.stored;
        // An expected size of one stands for the default, and so for one warning. A new row with a
        // single valid number would break this shorthand.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.expected.size() == 1 ? 1 : 0) << c.stored;
    }
    // The first row has two numbers and the second only one. The uneven grid is rejected as a
    // whole, not returned in part.
    Prefs::SetString("g", "1,2,|3,|");
    EXPECT_TRUE(PlayerPrefsX::Get2DIntArray("g").empty());
    Prefs::SetString("d", "a,1");
    EXPECT_TRUE(PlayerPrefsX::GetIntDictionary("d").empty());
    Prefs::SetInt("n", 5);  // an int where a text is expected: no text to parse, so the default
    EXPECT_EQ(PlayerPrefsX::GetIntArray("n", 1, 2), (std::vector<int>{1, 1}));
}
