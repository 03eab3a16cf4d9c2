/*
 * Checks the static calls of Prefs, which pass to one current store: an in-memory fallback, or the
 * store given to Install until Install(nullptr) takes it out. That choice is shared by the whole
 * process, so the fixture resets it around each test.
 */
#include "engine/prefs/Prefs.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using engine::PreferenceStore;
using engine::Prefs;

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::ResetForTests(); }
    void TearDown() override { Prefs::ResetForTests(); }
};

TEST_F(PrefsTest, WithoutAStoreCallsReachOneInMemoryStore) {
    EXPECT_TRUE(Prefs::SetInt("Coins", 5));
    EXPECT_TRUE(Prefs::SetFloat("Volume", 0.5f));
    EXPECT_TRUE(Prefs::SetString("Name", "Kai"));
    EXPECT_FALSE(Prefs::Store().IsPersistent());
    EXPECT_EQ(&Prefs::Store(), &Prefs::Store());
    EXPECT_EQ(Prefs::Store().GetInt("Coins"), 5);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Name"), "Kai");
    // A value of another type gives the default through Prefs too.
    EXPECT_EQ(Prefs::GetInt("Name", 3), 3);
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, InstalledStoreGetsEveryCallUntilUninstalled) {
    test::TempFolder folder;
    Prefs::SetInt("Fallback", 1);
    {
        PreferenceStore file(folder / "prefs.db");
        Prefs::Install(&file);
        EXPECT_EQ(&Prefs::Store(), &file);
        EXPECT_TRUE(Prefs::SetInt("Coins", 9));
        Prefs::DeleteKey("Fallback");
        EXPECT_FALSE(Prefs::HasKey("Fallback"));
        EXPECT_TRUE(Prefs::Save());
        // The installed store is a local of this block, so it must be taken out before it is
        // destroyed.
        Prefs::Install(nullptr);
    }
    // The delete went to the file store alone, so the fallback still has its own value.
    EXPECT_EQ(Prefs::GetInt("Fallback"), 1);
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    EXPECT_EQ(PreferenceStore(folder / "prefs.db").GetInt("Coins"), 9);
}

TEST_F(PrefsTest, ResetForTestsStartsEmptyAndUninstalls) {
    PreferenceStore installed;
    Prefs::Install(&installed);
    Prefs::ResetForTests();
    // The installed store is still alive here, so the differing addresses prove that it was taken
    // out.
    EXPECT_NE(&Prefs::Store(), &installed);

    Prefs::SetInt("Coins", 5);
    Prefs::ResetForTests();
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    EXPECT_EQ(Prefs::GetInt("Coins", -1), -1);
}

}  // namespace
