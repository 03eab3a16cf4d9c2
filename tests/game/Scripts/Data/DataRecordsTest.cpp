/*
 * Checks that the game's data records load from JSON with the right values, and that bad ones are
 * refused with a message naming the field. A fixture registers the engine's and the game's
 * components, gives each test its own content folder, and resets the preferences and level
 * counters that tests would otherwise share. A test writes its template and record files first,
 * then builds a content library on the folder and loads records by type and path. Results are
 * compared with the written values, with the built-in defaults, or with the text of the load
 * error.
 */
#include "engine/EngineRegistry.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/prefs/Prefs.h"
#include "game/Registry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Data/LevelData.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Data/SwordData.h"
#include "game/foundation/UI/LevelManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using Vantora::UI::LevelManager;

namespace {

// Records written to a fresh content folder, loaded through the game's own registry.
class DataRecords : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this runs before each test body. The two
    // resets matter because the counters are static: without them a level left at 25 by one test
    // would pick the level in the next.
    DataRecords() {
        // The engine's asset kinds too: a skin names its body mesh and material.
        engine::RegisterEngineComponents(registry);
        RegisterGameComponents(registry);
        Prefs::ResetForTests();
        LevelManager::ResetForTests();
    }

    // Creates the parent folders first, since an ofstream does not, and replaces a file already at
    // that path. The temporary stream closes at the end of its statement, so the text is on disk
    // before a library opens the file.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = folder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Level templates whose root names say which they are ("T0", "L4").
    std::string Levels(const char* prefix, int count) {
        // Writes the template files as a side effect and returns their paths as a JSON array:
        // prefix "T" with count 2 gives ["templates/T0.json", "templates/T1.json"]. It has to run
        // before the record that names these templates is loaded.
        std::string list;
        for (int i = 0; i < count; ++i) {
            std::string path = std::string("templates/") + prefix + std::to_string(i) + ".json";
            Write(path, std::string(R"({"root": {"name": ")") + prefix + std::to_string(i) + R"("}})");
            list += (list.empty() ? "\"" : ", \"") + path + "\"";
        }
        return "[" + list + "]";
    }
    // Returns the message of the ContentError, or an empty string when the load succeeds. Each
    // call builds its own library, so a record kept by an earlier call cannot stand in for a file
    // that was rewritten at the same path. Other exception types pass through and fail the test.
    template <typename T>
    std::string LoadError(const std::string& path) {
        try {
            ContentLibrary library(registry, folder.Path());
            library.Load<T>(path);
            return "";
        } catch (const ContentError& e) {
            return e.what();
        }
    }

    // Declared first, so it is built before the registry and the folder and destroyed after them.
    World world;
    ComponentRegistry registry;
    test::TempFolder folder;
};

// Tutorial counter t picks tutorial t - 1 while there is one; past the last, level counter n picks
// regular level (n - 1) mod 10. With three tutorials, counters 4 and 25 give (25 - 1) mod 10 = 4,
// so "L4". The record without tutorials goes straight to the regular levels even at tutorial
// counter 1.
TEST_F(DataRecords, GetCurrentLevelWalksTutorialsThenCyclesTheRegularLevels) {
    Write("records/Levels.json", R"({"type": "LevelData", "fields": {"tutorialLevels": )" + Levels("T", 3) +
                                     R"(, "levels": )" + Levels("L", 10) + "}}");
    Write("records/NoTutorial.json",
          R"({"type": "LevelData", "fields": {"levels": )" + Levels("L", 10) + "}}");
    ContentLibrary library(registry, folder.Path());
    AssetRef<LevelData> withTutorial = library.Load<LevelData>("records/Levels.json");
    AssetRef<LevelData> noTutorial = library.Load<LevelData>("records/NoTutorial.json");

    struct Case {
        const LevelData* data;
        int tutorial;
        int level;
        const char* expected;
        bool isTutorial;
    };
    const Case cases[] = {
        {withTutorial.Get(), 1, 1, "T0", true},
        {withTutorial.Get(), 2, 1, "T1", true},
        {withTutorial.Get(), 3, 1, "T2", true},
        {withTutorial.Get(), 4, 1, "L0", false},
        {withTutorial.Get(), 9, 11, "L0", false},
        {withTutorial.Get(), 4, 25, "L4", false},
        {noTutorial.Get(), 1, 1, "L0", false},
        {noTutorial.Get(), 1, 10, "L9", false},
        {noTutorial.Get(), 1, 11, "L0", false},
        {noTutorial.Get(), 1, 25, "L4", false},
        // Counters set below 1 by code read as the first level rather than indexing before the list.
        {withTutorial.Get(), 0, 1, "T0", true},
        {noTutorial.Get(), 1, -3, "L0", false},
    };
    for (const Case& c : cases) {
        // Both counters are assigned for each case, so nothing is left over from the case before.
        LevelManager::CurrentTutorialLevel() = c.tutorial;
        LevelManager::CurrentLevel() = c.level;
        auto [level, isTutorial] = c.data->GetCurrentLevel();
        // Stops the test here if no template came back, since the next line dereferences it.
        ASSERT_TRUE(level) << c.tutorial << "/" << c.level;
        EXPECT_EQ(level->Name(), c.expected) << "tutorial " << c.tutorial << ", level " << c.level;
        EXPECT_EQ(isTutorial, c.isTutorial) << "tutorial " << c.tutorial << ", level " << c.level;
    }
}

TEST_F(DataRecords, StoredCountersBelowOneReadAsOne) {
    // The values are written to the preferences rather than through LevelManager's counters, so
    // this covers the reading of stored values. With 0 and -5 stored, both read as 1 and the first
    // tutorial is chosen.
    Prefs::SetInt(LevelManager::PREFS_TUTORIAL_LEVEl, 0);
    Prefs::SetInt(LevelManager::PREFS_LEVEL, -5);
    Write("records/Levels.json", R"({"type": "LevelData", "fields": {"tutorialLevels": )" + Levels("T", 2) +
                                     R"(, "levels": )" + Levels("L", 3) + "}}");
    ContentLibrary library(registry, folder.Path());
    auto [level, isTutorial] = library.Load<LevelData>("records/Levels.json")->GetCurrentLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Name(), "T0");
    EXPECT_TRUE(isTutorial);
}

TEST_F(DataRecords, ConstructionDefaults) {
    // Three ways to get an untouched record must agree: built in code, loaded with an empty
    // "fields" object, and loaded with no "fields" at all.
    AdData fresh;
    Write("records/Ad.json", R"({"type": "AdData", "fields": {}})");
    Write("records/AdNoFields.json", R"({"type": "AdData"})");
    ContentLibrary library(registry, folder.Path());
    for (const AdData* ad : {&fresh, library.Load<AdData>("records/Ad.json").Get(),
                             library.Load<AdData>("records/AdNoFields.json").Get()}) {
        EXPECT_EQ(ad->InterstitialTimer, 20);
        EXPECT_EQ(ad->ShowInterstitialAfterLevel, 5);
        EXPECT_FLOAT_EQ(ad->LoadingScreenTime, 6.0f);
        EXPECT_EQ(ad->ShowReviewPromptOnLevel, 3);
    }
}

TEST_F(DataRecords, RecordsReadTheirNestedEntries) {
    // These templates have to exist before the records below are loaded, because a missing file is
    // a load error.
    Levels("Sword", 2);
    Levels("Exec", 3);
    Write("meshes/hero.json", R"({"name": "Hero", "parts": [
        {"name": "Torso", "bone": "Chest", "shape": "Box", "center": [0, 0, 0], "size": [0.3, 0.3, 0.2], "color": "#2B3A67"}]})");
    Write("materials/hero.json", R"({"color": "#F0C4A0"})");
    Write("records/Skins.json", R"({"type": "SkinData", "fields": {
        "skins": [{"Mesh": "meshes/hero.json", "Material": "materials/hero.json"}, {"unlockedViaAd": true}],
        "hiddenSkins": [{"UnlockLevel": 12}]}})");
    Write(
        "records/Swords.json",
        R"({"type": "SwordData", "fields": {"swords": ["templates/Sword0.json", "templates/Sword1.json"]}})");
    Write("records/Offline.json", R"({"type": "OfflineEarningsData", "fields": {"CashEarnedPerSecond": 0.5,
        "MinSecondsRequired": 60, "MinimumCashReward": 100, "MaximumCashReward": 1000,
        "CashRewardIncrement": 50}})");
    // The second list is longer than the first, which is allowed; a later list that is shorter
    // than the first is refused, as BadRecordsAreRefusedAtLoad shows.
    Write("records/Executions.json", R"({"type": "ExecutionUnlockOrder", "fields": {
        "executions": [
          {"Skin": "BUSINESSMAN", "Executions": ["templates/Exec0.json", "templates/Exec1.json"]},
          {"Skin": "CLOWN_CRIMINAL",
           "Executions": ["templates/Exec0.json", "templates/Exec1.json", "templates/Exec2.json"]}],
        "startingUnlockedExecutions": 1, "progressIncrease": 25}})");
    ContentLibrary library(registry, folder.Path());

    auto skins = library.Load<SkinData>("records/Skins.json");
    // An assertion rather than an expectation, because the lines below index the list.
    ASSERT_EQ(skins->skins.size(), 2u);
    EXPECT_EQ(skins->skins[0].Mesh.Path(), "meshes/hero.json");
    EXPECT_NE(skins->skins[0].Mesh.Get(), nullptr) << "the body is loaded with the record";
    EXPECT_NE(skins->skins[0].Material, nullptr);
    EXPECT_TRUE(skins->skins[1].unlockedViaAd);
    // The second skin names no mesh, so its reference stays empty and tests false.
    EXPECT_FALSE(skins->skins[1].Mesh);
    // Ids run on through both lists: with two ordinary skins, ids 0 and 1 are theirs and id 2 is
    // hidden skin 2 - 2 = 0. The pointers are compared, so ById must return the record's own entry
    // and not a copy. Id 3 is past the end and gives null, as does a negative id.
    EXPECT_EQ(skins->ById(2), &skins->hiddenSkins[0]) << "hidden skins follow the ordinary ones";
    EXPECT_EQ(skins->ById(3), nullptr);
    EXPECT_EQ(skins->ById(-1), nullptr);
    EXPECT_EQ(skins->hiddenSkins.at(0).UnlockLevel, 12);

    auto swords = library.Load<SwordData>("records/Swords.json");
    ASSERT_EQ(swords->swords.size(), 2u);
    EXPECT_EQ(swords->swords[1]->Name(), "Sword1");

    auto offline = library.Load<OfflineEarningsData>("records/Offline.json");
    EXPECT_FLOAT_EQ(offline->CashEarnedPerSecond, 0.5f);
    EXPECT_EQ(offline->CashRewardIncrement, 50);

    auto order = library.Load<ExecutionUnlockOrder>("records/Executions.json");
    EXPECT_EQ(order->ExecutionCount(), 2);
    EXPECT_EQ(order->executions[1].Skin, EnemySkin::CLOWN_CRIMINAL);
    EXPECT_EQ(order->executions[1].Executions[0].Get(), order->executions[0].Executions[0].Get())
        << "one template instance per path";
    EXPECT_FLOAT_EQ(order->progressIncrease, 25.0f);
}

TEST_F(DataRecords, BadRecordsAreRefusedAtLoad) {
    // Writes L0 alone, so the case that names L9 fails on a missing file.
    Levels("L", 1);
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected texts are fragments that may sit anywhere in the message. The "ROBOT" case, for
    // example, gives two of the permitted names and leaves the rest of the list open. In the
    // "fewer moves" case the lists hold 1 and 0 moves, so list 1 is the one reported.
    const Case cases[] = {
        {R"({"type": "LevelData", "fields": {"levels": []}})",
         "field 'levels': must hold at least one level template"},
        {R"({"type": "LevelData", "fields": {"tutorialLevels": ["templates/L0.json"]}})",
         "field 'levels': must hold at least one level template"},
        {R"({"type": "LevelData", "fields": {"levels": ["templates/L0.json", null]}})",
         "field 'levels': holds an empty entry"},
        {R"({"type": "LevelData", "fields": {"levels": ["templates/L9.json"]}})",
         "field 'levels[0]': cannot load \"templates/L9.json\": the file does not exist"},
        {R"({"type": "ExecutionUnlockOrder", "fields": {"executions": []}})",
         "field 'executions': must hold at least one list"},
        {R"({"type": "ExecutionUnlockOrder",
             "fields": {"executions": [{"Executions": ["templates/L0.json"]}, {}]}})",
         "list 1 holds fewer moves than the first list (1)"},
        {R"({"type": "ExecutionUnlockOrder", "fields": {"executions": [{"Skin": "ROBOT"}]}})",
         "field 'executions[0].Skin': expected one of BUSINESSMAN, MASKED_CRIMINAL"},
        {R"({"type": "AdData", "fields": {"LoadingScreenTime": "six"}})",
         "field 'LoadingScreenTime': expected a number"},
        {R"({"type": "SkinData", "fields": {"skins": [{"Mesh": "../../etc/passwd"}]}})",
         "field 'skins[0].Mesh': cannot load \"../../etc/passwd\": the path \"../../etc/passwd\" leaves the content folder"},
    };
    for (const Case& c : cases) {
        Write("records/Bad.json", c.text);
        std::string error;
        std::string type = c.text;
        // Load needs the record type at compile time, so the type is picked from the JSON text. A
        // new case with another record type needs its own branch, or it would be loaded as
        // SkinData.
        if (type.find("LevelData") != std::string::npos)
            error = LoadError<LevelData>("records/Bad.json");
        else if (type.find("ExecutionUnlockOrder") != std::string::npos)
            error = LoadError<ExecutionUnlockOrder>("records/Bad.json");
        else if (type.find("AdData") != std::string::npos)
            error = LoadError<AdData>("records/Bad.json");
        else
            error = LoadError<SkinData>("records/Bad.json");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n  got: " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file and the field. An empty error, meaning the bad record
        // loaded, fails both checks.
        EXPECT_EQ(error.rfind("records/Bad.json: field '", 0), 0u) << error;
    }
}

}  // namespace
