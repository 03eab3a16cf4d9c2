/*
 * Tests the rules that keep content reads inside one folder: first on the path text alone, then on
 * disk with symbolic links, and then through StreamingAssets and Resources. Temporary folders
 * supply the files where links or exact bytes matter, and the shared fixture folder supplies the
 * rest. The folders are set through static calls and outlast a test, so the tests that set one
 * finish by clearing it or by making a new setup fail.
 */
#include "DataTestTypes.h"
#include "engine/core/Log.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/Resources.h"
#include "engine/data/StreamingAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

TEST(ContentPathsTest, RelativePathsStayInside) {
    struct Case {
        const char* path;
        const char* normal;  // nullptr: refused
    };
    // Paths are judged segment by segment, so "..hidden/file" passes although it begins with two
    // dots. "records/.." never leaves the folder but reduces to the folder itself, and is refused
    // just like "." and the empty path. Backslashes and drive letters are refused rather than
    // converted.
    const Case cases[] = {
        {"records/AdData.json", "records/AdData.json"},
        {"./records//AdData.json", "records/AdData.json"},
        {"a/./b/", "a/b"},
        {"", nullptr},
        {".", nullptr},
        {"../outside.json", nullptr},
        {"records/../../x", nullptr},
        {"records/..", nullptr},
        {"/etc/passwd", nullptr},
        {"C:/x", nullptr},
        {"records\\AdData.json", nullptr},
        {"..hidden/file", "..hidden/file"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto normal = ContentPaths::Normalize(c.path, error);
        if (c.normal) {
            EXPECT_EQ(normal, std::optional<std::string>(c.normal)) << c.path;
        } else {
            EXPECT_FALSE(normal) << c.path;
            // A refusal has to come with a reason, since callers put this text into their own
            // messages.
            EXPECT_FALSE(error.empty()) << c.path;
        }
    }
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just "a".
    std::string nul("a\0b", 3), error;
    EXPECT_FALSE(ContentPaths::Normalize(nul, error));
}

TEST(ContentPathsTest, SymbolicLinksMayNotLeadOut) {
    test::TempFolder outside;
    test::TempFolder content;
    std::ofstream(outside / "secret.txt") << "secret";
    std::filesystem::create_directories(content / "inner");
    std::ofstream(content / "inner" / "file.txt") << "mine";
    // One folder link and one file link lead out, and a second folder link stays inside. The text
    // "escape/secret.txt" looks harmless, so only following the link on disk reveals where it
    // goes.
    std::filesystem::create_directory_symlink(outside.Path(), content / "escape");
    std::filesystem::create_symlink(outside / "secret.txt", content / "secret-link.txt");
    std::filesystem::create_directory_symlink(content / "inner", content / "alias");

    std::string error;
    EXPECT_FALSE(ContentPaths::Resolve(content.Path(), "escape/secret.txt", error));
    EXPECT_NE(error.find("leads outside the content folder"), std::string::npos) << error;
    EXPECT_FALSE(ContentPaths::Resolve(content.Path(), "secret-link.txt", error));
    // The target doesn't exist, yet the path is refused all the same.
    EXPECT_FALSE(ContentPaths::Resolve(content.Path(), "escape/not-there.txt", error));
    auto inside = ContentPaths::Resolve(content.Path(), "alias/file.txt", error);
    ASSERT_TRUE(inside) << "a link that stays inside is fine: " << error;
    // The result is the real location with links followed, so it is compared with the canonical
    // path and not with "alias/file.txt".
    EXPECT_EQ(*inside, std::filesystem::canonical(content / "inner" / "file.txt"));
}

// The one read every content file goes through: bytes exactly as stored, or why not.
TEST(ContentPathsTest, ReadFileGivesTheBytesOrTheReason) {
    test::TempFolder folder;
    // Holds a zero byte, a CR LF pair and bytes above 127, which reading as text or stopping at
    // the zero would alter. The length 8 keeps the part after the zero.
    const std::string stored("\x89PNG\0\r\n\xff", 8);
    std::ofstream(folder / "image.png", std::ios::binary) << stored;
    std::vector<std::uint8_t> bytes;
    std::string text, error;
    ASSERT_TRUE(ContentPaths::ReadFile(folder / "image.png", bytes, error)) << error;
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(stored.begin(), stored.end()));
    // The string overload must give the same bytes as the vector one, with no conversion for text.
    ASSERT_TRUE(ContentPaths::ReadFile(folder / "image.png", text, error)) << error;
    EXPECT_EQ(text, stored);
    EXPECT_FALSE(ContentPaths::ReadFile(folder / "missing.png", bytes, error));
    // The reason is a bare phrase without the path, so a caller can put its own subject in front,
    // as in the streaming asset message further down.
    EXPECT_EQ(error, "does not exist");
    EXPECT_FALSE(ContentPaths::ReadFile(folder.Path(), bytes, error));
    EXPECT_EQ(error, "is not a file");
}

TEST(StreamingAssetsTest, ReadsFilesInsideItsFolderOnly) {
    ASSERT_TRUE(StreamingAssets::Initialise(datatest::FixtureRoot()));
    EXPECT_TRUE(StreamingAssets::Exists("Models/a_0.txt"));
    EXPECT_FALSE(StreamingAssets::Exists("Models/b_0.txt"));
    // The folder is there, but Exists answers for files only.
    EXPECT_FALSE(StreamingAssets::Exists("Models"));
    EXPECT_FALSE(StreamingAssets::Exists("../records/Tuning.json"));
    EXPECT_EQ(StreamingAssets::ReadText("Models/a_0.txt"), std::optional<std::string>("model text"));
    EXPECT_EQ(StreamingAssets::ReadBytes("Models/a.bin"),
              (std::optional<std::vector<uint8_t>>({0, 1, 2, 255})));

    LogCapture log;
    EXPECT_FALSE(StreamingAssets::ReadText("../records/Tuning.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the content folder"));
    EXPECT_FALSE(StreamingAssets::ReadBytes("Models/missing.vox"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Streaming asset \"Models/missing.vox\": does not exist"));

    test::TempFolder empty;
    // A failed Initialise also drops the folder set earlier: the read that succeeded above now
    // gives nothing.
    EXPECT_FALSE(StreamingAssets::Initialise(empty.Path()));
    EXPECT_FALSE(StreamingAssets::IsInitialised());
    EXPECT_FALSE(StreamingAssets::ReadText("Models/a_0.txt"));
}

TEST(ResourcesTest, TextByName) {
    ContentPaths::SetRoot(datatest::FixtureRoot());
    // The text is asked for by name, without a folder or an extension.
    EXPECT_EQ(Resources::LoadText("AI Names"), std::optional<std::string>("Ada,Bo,Cy"));
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("No Such Text"));
    // A name that climbs out of its folder gives no text and logs one error, just as an unknown
    // name does.
    EXPECT_FALSE(Resources::LoadText("../notes/hello"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The root is shared by the whole process, so it is cleared to keep later tests from depending
    // on this one.
    ContentPaths::SetRoot({});
}

}  // namespace
