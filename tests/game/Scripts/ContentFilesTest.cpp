// The game's own content: every scene in the scene list and every record loads with the game's registry.

#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/EngineRegistry.h"
#include "engine/data/DataDocument.h"
#include "engine/data/SceneList.h"
#include "game/Registry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/LevelData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

class ContentFiles : public ::testing::Test {
protected:
    ContentFiles() {
        // Members are built before this body runs, so the library receives the registry while it
        // is still empty. Both registrations are done before a test body loads anything.
        RegisterEngineComponents(registry);
        RegisterGameComponents(registry);
    }
    World world;
    ComponentRegistry registry;
    ContentLibrary library{registry, RAZORLINE_CONTENT_DIR};
};

TEST_F(ContentFiles, EveryListedSceneLoadsAndBuilds) {
    SceneList list = SceneList::Load(library);
    // Must stop the test when it fails, since entries 0 to 2 are indexed next.
    ASSERT_GE(list.Entries().size(), 3u) << "start-up, main run and duel";
    EXPECT_EQ(list.Entries()[0].name, "Loading");
    EXPECT_EQ(list.Entries()[1].name, "Main");
    EXPECT_EQ(list.Entries()[2].name, "Duel");
    list.Install(world.Scenes(), library);
    // The same index picks the entry and the scene to load. A failed load does not end the loop,
    // so each broken scene gets its own message.
    for (int i = 0; i < static_cast<int>(list.Entries().size()); ++i) {
        EXPECT_TRUE(world.LoadSceneNow(i)) << list.Entries()[i].file << ": " << list.LastError();
        // Two frames let a scene that loads but breaks once it runs fail here too.
        world.StepFrames(2);
    }
    EXPECT_EQ(list.FailedLoads(), 0);
}

// Records by the type their file names, templates by their folder: a new file is checked without a new line
// here.
TEST_F(ContentFiles, EveryRecordAndTemplateLoads) {
    namespace fs = std::filesystem;
    const fs::path root = RAZORLINE_CONTENT_DIR;
    int records = 0, templates = 0;
    for (const char* folder : {"records", "templates"}) {
        std::error_code ec;
        // With an error code, a missing folder gives an empty loop instead of an exception; the
        // counts at the end turn that into a failure.
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string path = fs::relative(entry.path(), root).generic_string();
            SCOPED_TRACE(path);
            try {
                if (std::string(folder) == "templates") {
                    EXPECT_TRUE(library.LoadTemplate(path));
                    ++templates;
                    // Templates are not records, so the checks on the type field below are skipped
                    // for them.
                    continue;
                }
                DataDocument json(library.ReadText(path), path);
                ASSERT_TRUE(json.Root().IsObject() && json.Root().Find("type").IsString()) << "not a record";
                const RecordType* type = registry.FindRecord(json.Root().Find("type").AsString());
                ASSERT_NE(type, nullptr) << "unknown record type";
                std::string error;
                EXPECT_TRUE(library.LoadAsset(type->type, path, error).strong) << error;
                ++records;
            } catch (const ContentError& e) {
                // Caught for each file, so one bad file does not hide the ones after it.
                ADD_FAILURE() << e.what();
            }
        }
    }
    EXPECT_GE(records, 2) << "AdData and LevelData at least";
    EXPECT_GE(templates, 1);
}

}  // namespace
