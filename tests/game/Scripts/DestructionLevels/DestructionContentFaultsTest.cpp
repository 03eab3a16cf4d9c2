// Destruction scenes that could never play are refused when their file loads, with one error naming the
// file and the field (and the object, for a scene's own fault), before any level starts; a record made in
// code that opens no scene sends the player back to the main scene.

#include "game/Scripts/Data/DestructionLevelData.h"
#include "game/Scripts/DestructionLevels/LevelLoader.h"
#include "game/foundation/UI/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/EngineRegistry.h"
#include "game/Registry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Wraps comma-separated level objects in a record file; an empty string gives an empty level list,
// which is itself one of the faults.
std::string Records(const std::string& levels) {
    return R"({"type": "DestructionLevelData", "fields": {"levels": [)" + levels + "]}}";
}

// The scene number is one below the build index it opens: 3 opens build index 4, and the sniper
// level's 4 opens 5. The weapon names stand for child indices under the holder, 1 for the rocket
// launcher and 3 for the sniper rifle.
const char* const kRocketLevel = R"({"sceneNumberToLoad": 3, "destructionGoal": 30, "weapon": "ROCKET_LAUNCHER", "ammo": 8})";
const char* const kSniperLevel = R"({"sceneNumberToLoad": 4, "destructionGoal": 15, "weapon": "SNIPER_RIFLE", "ammo": 9})";

// Builds an inactive child object that carries the Demo_Weapon component the load check looks for.
std::string Weapon(const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "active": false, "components": [{"type": "Demo_Weapon"}]})";
}

// A level scene: the flow on a canvas, the holder with `weapons` below the camera.
std::string LevelScene(const std::string& flowFields, const std::string& weapons, bool holder = true) {
    // The JSON is put together in pieces, so the brackets must balance across them. The holder
    // part closes its own child list, its object and the camera's child list; the return line then
    // closes the camera, the object list and the scene. Without a holder, the camera simply has no
    // children.
    std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "DestructionLevel.GameManager",
        "fields": )" + flowFields + R"(}]}, {"name": "Main Camera")";
    if (holder)
        scene += R"(, "children": [{"name": "Weapons", "components": [{"type": "WeaponManager"}], "children": [)" +
                 weapons + "]}]";
    return scene + "}]}";
}

// The order is the rule here: a level's weapon is a child index, so the rocket launcher must be
// child 1 and the sniper rifle child 3. This string and the flow prefix below are built at program
// start in order of definition, so they must stay above the fault table that copies them.
const std::string kFourWeapons = Weapon("Grenade Launcher") + ", " + Weapon("Rocket Launcher") + ", " +
                                 Weapon("Assault Rifle") + ", " + Weapon("Sniper Rifle");
const char* const kUsesRecords = R"({"levelData": "records/Levels.json"})";
// The shared start of the errors raised for the flow component: file, object, component, then the
// field that follows.
const std::string kFlow = "scenes/Level.json: object 'Canvas', component 'DestructionLevel.GameManager', ";

// One row of the table: the two files to write and the error they must give. The scene count comes
// last and has a default, so rows that need no scene list leave it out.
struct Fault {
    const char* name;
    std::string records;  // records/Levels.json
    std::string scene;    // scenes/Level.json
    std::string expected;  // the whole message, from the start
    int listedScenes = 0;  // scenes/scenes.json with this many entries; 0: none
};

// The entries have different names but share one file, since the count is what matters to the
// check: 2 gives S0 and S1, which are build indices 0 and 1.
std::string SceneList(int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) + R"(", "file": "scenes/Level.json"})";
    return R"({"scenes": [)" + list + "]}";
}

const char* const kLoader =
    R"({"objects": [{"name": "Loader", "components": [{"type": "LevelLoader", "fields": {"levelData": "records/Levels.json"}}]}]})";

// Each row should hold a single fault, with the rest of its files in order, so that the expected
// error is the one that comes up. An empty level list is reported against the record file, whether
// a flow or a loader uses it. Faults between a scene and its records are reported against the
// scene's object and field, with the record's file and entry named after it.
const Fault kFaults[] = {
    {"a flow without records", Records(kRocketLevel), LevelScene("{}", kFourWeapons),
     kFlow + "field 'levelData': is not set: the level has no records to take its goal, weapon and shots from"},
    {"a flow whose records are null", Records(kRocketLevel), LevelScene(R"({"levelData": null})", kFourWeapons),
     kFlow + "field 'levelData': is not set: the level has no records to take its goal, weapon and shots from"},
    {"an empty level list", Records(""), LevelScene(kUsesRecords, kFourWeapons),
     "records/Levels.json: field 'levels': must hold at least one level"},
    {"a scene without a weapon holder", Records(kRocketLevel), LevelScene(kUsesRecords, "", false),
     kFlow + "field 'levelData': records/Levels.json: the scene holds no WeaponManager to carry the levels' "
             "weapons"},
    // The second record is the one that fails: every record is checked, not only the first to be played.
    {"a record whose weapon has no child at its index", Records(std::string(kRocketLevel) + ", " + kSniperLevel),
     LevelScene(kUsesRecords, Weapon("Grenade Launcher") + ", " + Weapon("Rocket Launcher")),
     kFlow + "field 'levelData': records/Levels.json, field 'levels[1].weapon': weapon 3 has no child under "
             "WeaponManager 'Weapons' (it holds \"Grenade Launcher\", \"Rocket Launcher\")"},
    {"a weapon child without its weapon", Records(kRocketLevel),
     LevelScene(kUsesRecords, Weapon("Grenade Launcher") + R"(, {"name": "Rocket Launcher"})"),
     kFlow + "field 'levelData': records/Levels.json, field 'levels[0].weapon': weapon 1 is 'Rocket Launcher' "
             "under WeaponManager 'Weapons', which has no Demo_Weapon; the level could never fire"},
    {"a level without shots", Records(R"({"sceneNumberToLoad": 3, "weapon": "ROCKET_LAUNCHER", "ammo": 0})"),
     LevelScene(kUsesRecords, kFourWeapons),
     "records/Levels.json: field 'levels': holds a level without shots (ammo below 1)"},
    {"a loader without records", Records(kRocketLevel),
     R"({"objects": [{"name": "Loader", "components": [{"type": "LevelLoader"}]}]})",
     "scenes/Level.json: object 'Loader', component 'LevelLoader', field 'levelData': is not set: the loader has "
     "no level records to open a scene from"},
    {"a loader over an empty list", Records(""),
     R"({"objects": [{"name": "Loader", "components": [{"type": "LevelLoader", "fields": {"levelData":
         "records/Levels.json"}}]}]})",
     "records/Levels.json: field 'levels': must hold at least one level"},
    // Record 1 opens build index 5; a list of five scenes ends at 4.
    {"a record whose scene is not listed", Records(std::string(kRocketLevel) + ", " + kSniperLevel), kLoader,
     "scenes/Level.json: object 'Loader', component 'LevelLoader', field 'levelData': records/Levels.json, field "
     "'levels[1].sceneNumberToLoad': 4 opens build index 5, but scenes/scenes.json lists 5 scenes (0 to 4)",
     5},
    {"loose pieces sent to a layer that does not exist", Records(kRocketLevel),
     R"({"objects": [{"name": "House", "components": [{"type": "VoxelObject", "fields": {"looseLayer": "Rubble"}}]}]})",
     "scenes/Level.json: object 'House', component 'VoxelObject', field 'looseLayer': names no layer: \"Rubble\""},
    {"a building whose model is not there", Records(kRocketLevel),
     R"({"objects": [{"name": "House", "components": [{"type": "VoxelObject", "fields": {"path": "Buildings/hous.vox"}}]}]})",
     "scenes/Level.json: object 'House', component 'VoxelObject', field 'path': no file \"Buildings/hous.vox\" in "
     "the streaming assets (StreamingAssets/)"},
    {"a building whose model path leaves the streaming assets", Records(kRocketLevel),
     R"({"objects": [{"name": "House", "components": [{"type": "VoxelObject", "fields": {"path": "../records/Levels.json"}}]}]})",
     "scenes/Level.json: object 'House', component 'VoxelObject', field 'path': "},
};

TEST(DestructionContentFaults, EachIsOneErrorAtLoadNamingFileAndField) {
    engine::World world;
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "records");
    std::filesystem::create_directories(folder / "scenes");
    // The folder exists but stays empty, so the row with the misspelt model fails on the file
    // itself. The row whose path climbs out with ".." names the record file, which does exist, so
    // a missing file is not its fault.
    std::filesystem::create_directories(folder / "StreamingAssets/Buildings");
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        // Each row overwrites the same two files. The temporary streams close at the end of their
        // statements, so the library below reads complete files.
        std::ofstream(folder / "records/Levels.json", std::ios::binary) << f.records;
        std::ofstream(folder / "scenes/Level.json", std::ios::binary) << f.scene;
        // Drops the list a previous row may have written, so that a row with 0 listed scenes
        // really has none. Removing a file that is not there is no error.
        std::filesystem::remove(folder / "scenes/scenes.json");
        if (f.listedScenes > 0) std::ofstream(folder / "scenes/scenes.json") << SceneList(f.listedScenes);
        // A new library for each row, so nothing loaded for the row before can hide the rewritten
        // files.
        engine::ContentLibrary library(registry, folder.Path());
        std::string error;
        try {
            library.LoadScene("scenes/Level.json");
            // Records the failure without leaving the loop, so the remaining rows still run. The
            // error stays empty, and the comparison below fails as well.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        // Compares as many characters as the row expects, counted from the start. That lets the
        // last row stop after "field 'path': " and leave the wording of the reason open. An error
        // shorter than expected does not match.
        EXPECT_EQ(error.substr(0, f.expected.size()), f.expected) << error;
        // A line break would mean that several errors, or extra detail, had been joined into one
        // message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The same files with their faults mended load: the checks refuse the fault, not the form.
TEST(DestructionContentFaults, ASoundSceneLoads) {
    engine::World world;
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "records");
    std::filesystem::create_directories(folder / "scenes");
    // Two records, so the checks also have to pass for the sniper level: weapon 3 needs the fourth
    // child.
    std::ofstream(folder / "records/Levels.json") << Records(std::string(kRocketLevel) + ", " + kSniperLevel);
    std::filesystem::create_directories(folder / "StreamingAssets/Buildings");
    // Four characters with no model data are enough here: the load is expected to pass, so it does
    // not need a complete model at this point.
    std::ofstream(folder / "StreamingAssets/Buildings/house.vox") << "VOX ";
    std::ofstream(folder / "scenes/Level.json") << LevelScene(kUsesRecords, kFourWeapons);
    std::ofstream(folder / "scenes/Building.json")
        << R"({"objects": [{"name": "House", "components": [{"type": "VoxelObject", "fields": {"path":
               "Buildings/house.vox", "looseLayer": "Default"}}]}]})";
    std::ofstream(folder / "scenes/Loader.json") << kLoader;
    // Six entries are the fewest that work: the sniper record opens build index 4 + 1 = 5, the
    // last of 0 to 5. With five entries the loader scene would be refused, as in the fault table.
    std::ofstream(folder / "scenes/scenes.json") << SceneList(6);
    engine::ContentLibrary library(registry, folder.Path());
    // Catching the error puts its message in the test output. The first scene that fails ends the
    // block, so the ones after it are not tried.
    try {
        EXPECT_TRUE(library.LoadScene("scenes/Level.json"));
        EXPECT_TRUE(library.LoadScene("scenes/Loader.json"));
        EXPECT_TRUE(library.LoadScene("scenes/Building.json"));
    } catch (const engine::ContentError& e) {
        ADD_FAILURE() << e.what();
    }
}

}  // namespace

namespace {

// A record made in code that opens no listed scene: said once, and the player is sent back to the main
// scene rather than left on the loader's empty one. A listed scene opens as before.
TEST(DestructionLevelLoader, ARecordBeyondTheSceneListGoesBackToTheMainScene) {
    struct Case {
        int sceneNumberToLoad;
        int opened;
        bool said;
    };
    // The list below has four scenes, 0 to 3. Scene number 2 opens index 2 + 1 = 3, the last one,
    // without an error; scene number 3 would need index 4, so index 1, "Main", is opened and the
    // error is logged.
    for (Case c : {Case{2, 3, false}, Case{3, 1, true}}) {
        SCOPED_TRACE(c.sceneNumberToLoad);
        Vantora::UI::LevelManager::ResetForTests();
        // Made anew for each case, so an error from one case cannot count for the other.
        engine::LogCapture log;
        engine::World world;
        world.Scenes().SetLoader([](int, engine::Scene&) { return true; }, {"Loading", "Main", "Duel", "Destruction"});
        auto data = std::make_shared<DestructionLevelData>();
        data->levels.push_back({c.sceneNumberToLoad, 50, DestructionLevel::WeaponType::ROCKET_LAUNCHER, {}, 3});
        engine::GameObject* o = engine::GameObject::Create("Loader");
        // The object stays inactive until the records are set, because activating it is what makes
        // the loader choose a scene. The request is then read at once, without a world step that
        // could carry it out.
        o->SetActive(false);
        o->AddComponent<LevelLoader>()->levelData = engine::AssetRef<DestructionLevelData>(data, "records/Levels.json");
        o->SetActive(true);
        EXPECT_EQ(world.Scenes().PendingLoad(), c.opened);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "is not in the scene list; back to the main scene"), c.said);
    }
}

}  // namespace
