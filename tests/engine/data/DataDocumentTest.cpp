// Files parsed outside engine/data, and the small values written for them, read back as they were.

#include "engine/data/ContentError.h"
#include "engine/data/DataDocument.h"
#include "engine/data/DataText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

// Each value is written inside square brackets, so the root is a one-element list and the value
// comes back as Root()[0].
TEST(DataDocument, WrittenTextAndNumbersReadBackUnchanged) {
    // The explicit length 10 keeps the bytes after the embedded nul; built from the literal alone,
    // the string would stop at "nul".
    for (const std::string& text :
         std::vector<std::string>{"", "plain", "He said \"hi\"", "back\\slash", "two\nlines", "caf\xc3\xa9",
                                  std::string("nul\0inside", 10), "\x01\x1f"}) {
        SCOPED_TRACE(text);
        DataDocument doc("[" + DataText::Quote(text) + "]", "t.json");
        EXPECT_EQ(doc.Root()[0].AsString(), text);
    }
    // The comparison is exact, so Number must write enough digits to name the same double again,
    // down to the smallest denormal.
    for (double number : {0.1, -2.5e300, 1.0, 123456789.125, std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(number);
        DataDocument doc("[" + DataText::Number(number) + "]", "t.json");
        EXPECT_EQ(doc.Root()[0].AsNumber(), number);
        EXPECT_FALSE(doc.Root()[0].IsIntegerLiteral()) << "a double stays a double, 1.0 too";
    }
    // The largest long long has no exact double, so a reader that went through double would return
    // a different number here.
    for (long long number :
         {0LL, -7LL, std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()}) {
        SCOPED_TRACE(number);
        DataDocument doc("[" + DataText::Number(number) + "]", "t.json");
        EXPECT_TRUE(doc.Root()[0].IsIntegerLiteral());
        EXPECT_EQ(doc.Root()[0].AsInteger(), number);
    }
    // JSON has no spelling for NaN or infinity, so both are written as null and do not read back
    // as numbers.
    EXPECT_EQ(DataText::Number(std::nan("")), "null");
    EXPECT_EQ(DataText::Number(std::numeric_limits<double>::infinity()), "null");
}

TEST(DataDocument, ValuesShowAsTheirTextAndWholeNumbersKeepHowTheyWereWritten) {
    DataDocument doc(R"({"list": [1, 2.5, "x", null, {"b": 1, "a": 2}], "three": 3, "threePointO": 3.0})",
                     "t.json");
    EXPECT_EQ(doc.Root().Find("list").ToText(), R"([1,2.5,"x",null,{"b":1,"a":2}])") << "keys in file order";
    // Looking up an absent key does not throw; it gives a value whose text is empty.
    EXPECT_EQ(doc.Root().Find("missing").ToText(), "");
    EXPECT_TRUE(doc.Root().Find("three").IsIntegerLiteral());
    EXPECT_FALSE(doc.Root().Find("threePointO").IsIntegerLiteral());
    EXPECT_TRUE(doc.Root().Find("threePointO").IsInteger()) << "still a whole number for field readers";
    EXPECT_EQ(doc.File(), "t.json");
}

TEST(DataDocument, ABrokenFileNamesItselfAndWhere) {
    try {
        DataDocument doc("{\n  \"a\": ", "config/settings.json");
        ADD_FAILURE() << "parsed a broken file";
    } catch (const ContentError& e) {
        // rfind with start 0 succeeds only at the beginning, so this is a prefix check and leaves
        // the rest of the parser's wording free.
        EXPECT_EQ(
            std::string(e.what()).rfind("config/settings.json: not valid JSON: parse error at line 2", 0), 0u)
            << e.what();
        EXPECT_EQ(e.file, "config/settings.json");
    }
}
