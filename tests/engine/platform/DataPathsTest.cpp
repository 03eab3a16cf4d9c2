/*
 * Checks where DataPaths puts the data folder and that asking for it creates it. An override comes
 * first, then XDG_DATA_HOME, then HOME.
 */
#include "engine/platform/DataPaths.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::DataPaths;

class DataPathsTest : public ::testing::Test {
  protected:
    // The override is static, so it is cleared after each test; an empty path means none.
    void TearDown() override { DataPaths::SetOverride({}); }
    test::ScopedEnvironment env;
};

// ResolveDataFolder only works out the path, so made-up folders such as /x/data will do. An
// override is used as it stands, without the added "razorline". An unset, empty or relative XDG
// value falls back to HOME.
TEST_F(DataPathsTest, FolderFollowsOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path override;
        fs::path expected;
    };
    const Case cases[] = {
        {"xdg", "/x/data", "/h", {}, "/x/data/razorline"},
        {"xdg unset", std::nullopt, "/h", {}, "/h/.local/share/razorline"},
        {"xdg empty", "", "/h", {}, "/h/.local/share/razorline"},
        {"xdg relative is ignored", "rel/data", "/h", {}, "/h/.local/share/razorline"},
        {"override wins over xdg", "/x/data", "/h", "/custom/place", "/custom/place"},
        {"override wins over home", std::nullopt, "/h", "/custom/place", "/custom/place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        DataPaths::SetOverride(c.override);
        EXPECT_EQ(DataPaths::ResolveDataFolder(), c.expected);
    }
}

TEST_F(DataPathsTest, FolderIsCreatedOnDemandAndHoldsThePreferences) {
    test::TempFolder temp;
    env.Set("XDG_DATA_HOME", temp.Path().string());
    fs::path expected = temp / "razorline";
    ASSERT_FALSE(fs::exists(expected));
    EXPECT_EQ(DataPaths::DataFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(DataPaths::PreferencesFile(), expected / "prefs.db");

    // Neither "flag" nor "dir" exists yet: asking for the preferences file creates the whole chain
    // of folders.
    DataPaths::SetOverride(temp / "flag" / "dir");
    EXPECT_EQ(DataPaths::PreferencesFile(), temp / "flag" / "dir" / "prefs.db");
    EXPECT_TRUE(fs::is_directory(temp / "flag" / "dir"));

    // Dropping the override brings back the XDG folder, so the earlier answer isn't lost.
    DataPaths::SetOverride({});
    EXPECT_EQ(DataPaths::DataFolder(), expected);
}

}  // namespace
