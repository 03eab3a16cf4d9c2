// Faults content files once passed without a word: each is now one error naming the file and the field.

#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/EngineRegistry.h"
#include "engine/data/SceneList.h"
#include "engine/render/Material.h"
#include "game/Registry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Selects the loading call in the test's switch, as each sort of content is read through a
// different one.
enum class Kind { AdRecord, OfflineRecord, UnlockRecord, Scene, Material, SceneList, Template };

// One row is one broken file together with the message it must produce. The test goes through the
// rows in order in a single folder, so a row may overwrite files of an earlier one.
struct Fault {
    const char* name;
    Kind kind;
    // Relative to the content folder, and also the start of the expected message, which names the
    // file before the field.
    const char* file;
    std::string text;
    std::string expected;  // the whole message, from the start
    // Empty by default, so rows whose fault lies within a single file can leave it out.
    std::vector<std::pair<const char*, std::string>> assets = {};  // files `text` names, written first
};

// A gate with two doors, for the faults between an object tree and the names its assets give.
const char* const kGate = R"({"root": {"name": "Gate", "components": [{"type": "TimelinePlayer",
    "fields": {"timeline": "timelines/Open.json"}}], "children": [{"name": "Left", "children": [{"name": "Bar"}]},
    {"name": "Right"}]}})";

// The first track always targets "Left", which kGate has, so an unknown name is reported at
// tracks[1]. The target is pasted into the JSON as it is and so must not contain quotes or
// backslashes.
std::string TimelineOf(const std::string& target) {
    return R"({"duration": 1, "tracks": [{"type": "transform", "target": "Left", "position": [[0, [0, 0, 0]]]},
        {"type": "activation", "target": ")" + target + R"(", "active": [[0, 1]]}]})";
}

// Two tracks, of which the first fits a rig that only has "Hips". The walker in the table has no
// "Knee" below it, so the error must point at tracks[1] and not at the clip as a whole.
const char* const kWalk = R"({"clips": {"Walk": {"length": 1, "tracks": [
    {"path": "Hips", "rotation": [[0, [0, 0, 0]]]}, {"path": "Hips/Knee", "rotation": [[0, [0, 0, 0]]]}]}},
    "layers": [{"states": [{"name": "Walk", "clip": "Walk"}]}]})";

// Torso rides on "Hips" and Face on "Head". Both rigs in the table offer "Hips" to the first part,
// so the second one, parts[1], is at fault.
const char* const kBody = R"({"name": "Body", "parts": [
    {"name": "Torso", "bone": "Hips", "shape": "Box", "size": [0.3, 0.4, 0.2]},
    {"name": "Face", "bone": "Head", "shape": "Sphere", "size": [0.2, 0.2, 0.2]}]})";

// Each row has one fault, and what surrounds it is valid, so the message can only be about that
// fault. The unlock rows list one move, which allows 0 or 1 at the start, and try -3 and 2, just
// past the upper end. In the override row the template's own timeline targets "Left/Bar", which
// exists, so the template is fine and only the overriding "Far" fails. That row also writes the
// template and both timelines itself instead of relying on earlier rows.
const Fault kFaults[] = {
    {"interstitials before the first level", Kind::AdRecord, "records/Ads.json",
     R"({"type": "AdData", "fields": {"ShowInterstitialAfterLevel": -5}})",
     "records/Ads.json: field 'ShowInterstitialAfterLevel': must be a level number from 1"},
    {"negative interstitial pacing", Kind::AdRecord, "records/Ads.json",
     R"({"type": "AdData", "fields": {"InterstitialTimer": -1}})",
     "records/Ads.json: field 'InterstitialTimer': must not be negative (seconds between interstitials)"},
    {"an offline cap below the offline minimum", Kind::OfflineRecord, "records/Offline.json",
     R"({"type": "OfflineEarningsData", "fields": {"MinimumCashReward": 50, "MaximumCashReward": 10}})",
     "records/Offline.json: field 'MaximumCashReward': must be at least MinimumCashReward (it caps the reward)"},
    {"offline earnings that take cash away", Kind::OfflineRecord, "records/Offline.json",
     R"({"type": "OfflineEarningsData", "fields": {"CashEarnedPerSecond": -0.5}})",
     "records/Offline.json: field 'CashEarnedPerSecond': must not be negative (cash per second)"},
    {"fewer than no moves unlocked", Kind::UnlockRecord, "records/Unlocks.json",
     R"({"type": "ExecutionUnlockOrder", "fields": {"executions": [{"Executions": ["templates/Move.json"]}],
         "startingUnlockedExecutions": -3}})",
     "records/Unlocks.json: field 'startingUnlockedExecutions': must be from 0 to the number of moves (1)"},
    {"more moves unlocked than there are", Kind::UnlockRecord, "records/Unlocks.json",
     R"({"type": "ExecutionUnlockOrder", "fields": {"executions": [{"Executions": ["templates/Move.json"]}],
         "startingUnlockedExecutions": 2}})",
     "records/Unlocks.json: field 'startingUnlockedExecutions': must be from 0 to the number of moves (1)"},
    {"an unlock bar step over 100 percent", Kind::UnlockRecord, "records/Unlocks.json",
     R"({"type": "ExecutionUnlockOrder", "fields": {"executions": [{"Executions": ["templates/Move.json"]}],
         "progressIncrease": 150}})",
     "records/Unlocks.json: field 'progressIncrease': must be a percent from 0 to 100"},
    {"the same key twice", Kind::Scene, "scenes/Twice.json", R"({"objects": [{"name": "A", "name": "B"}]})",
     "scenes/Twice.json: line 1, field 'objects[0].name': the key \"name\" is given twice in one object"},
    {"a colour part above 1", Kind::Material, "materials/Bright.json", R"({"color": [1.5, 0, 0]})",
     "materials/Bright.json: field 'color': colour parts run from 0 to 1, got the number 1.5 at [0]"},
    {"a negative colour part", Kind::Material, "materials/Dark.json", R"({"color": [1, 0, 0, -0.5]})",
     "materials/Dark.json: field 'color': colour parts run from 0 to 1, got the number -0.5 at [3]"},
    {"a listed scene file that is missing", Kind::SceneList, "scenes/scenes.json",
     R"({"scenes": [{"name": "Loading", "file": "scenes/Move.json"}, {"name": "Arena", "file": "scenes/Nope.json"}]})",
     "scenes/scenes.json: field 'scenes[1].file': the scene \"Arena\" names \"scenes/Nope.json\": the file does "
     "not exist"},
    // The escaped NUL is written back as an escape, and the message goes on past it.
    {"a path with an escaped NUL", Kind::Scene, "scenes/Nul.json",
     R"({"objects": [{"template": "templates/a\u0000b.json"}]})",
     "scenes/Nul.json: field 'template': cannot load \"templates/a\\u0000b.json\": "},
    {"a timeline track naming no object", Kind::Template, "templates/Gate.json", kGate,
     "templates/Gate.json: object 'Gate', component 'TimelinePlayer', field 'timeline': timelines/Open.json, "
     "field 'tracks[1].target': no object \"Middle\" below 'Gate' (it holds \"Left\", \"Right\"); the track "
     "would do nothing",
     {{"timelines/Open.json", TimelineOf("Middle")}}},
    {"a timeline track whose last step names nothing", Kind::Template, "templates/Gate.json", kGate,
     "templates/Gate.json: object 'Gate', component 'TimelinePlayer', field 'timeline': timelines/Open.json, "
     "field 'tracks[1].target': no object \"Left/Bolt\" below 'Gate'",
     {{"timelines/Open.json", TimelineOf("Left/Bolt")}}},
    // The override's timeline is checked against the instance it lands on.
    {"an overriding timeline naming no object", Kind::Scene, "scenes/Gate.json",
     R"({"objects": [{"template": "templates/Gate.json", "name": "Exit", "overrides": [{"type": "TimelinePlayer",
         "fields": {"timeline": "timelines/Far.json"}}]}]})",
     "scenes/Gate.json: object 'Exit', component 'TimelinePlayer', field 'timeline': timelines/Far.json, "
     "field 'tracks[1].target': no object \"Far\" below 'Exit'",
     {{"timelines/Open.json", TimelineOf("Left/Bar")}, {"timelines/Far.json", TimelineOf("Far")},
      {"templates/Gate.json", kGate}}},
    {"a clip track naming no bone", Kind::Template, "templates/Walker.json",
     R"({"root": {"name": "Walker", "components": [{"type": "Animator", "fields": {"controller": "anim/Walk.json"}}],
         "children": [{"name": "Hips"}]}})",
     "templates/Walker.json: object 'Walker', component 'Animator', field 'controller': anim/Walk.json, field "
     "'clips.Walk.tracks[1].path': no bone \"Hips/Knee\" below 'Walker' (it holds \"Hips\"); the track would "
     "move nothing",
     {{"anim/Walk.json", kWalk}}},
    {"a body part on a bone the rig lacks", Kind::Template, "templates/Dummy.json",
     R"({"root": {"name": "Dummy", "components": [{"type": "SkinnedMeshRenderer",
         "fields": {"mesh": "meshes/Body.json"}}], "children": [{"name": "Hips"}]}})",
     "templates/Dummy.json: object 'Dummy', component 'SkinnedMeshRenderer', field 'mesh': meshes/Body.json, "
     "field 'parts[1].bone': no bone \"Head\" at or below 'Dummy'; the part would ride on 'Dummy'",
     {{"meshes/Body.json", kBody}}},
    // Bones are looked for below the root bone only, as the renderer binds them.
    {"a body part on a bone outside the root bone", Kind::Template, "templates/Dummy.json",
     R"({"root": {"name": "Dummy", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "meshes/Body.json",
         "rootBone": "Hips"}}], "children": [{"name": "Hips"}, {"name": "Head"}]}})",
     "templates/Dummy.json: object 'Dummy', component 'SkinnedMeshRenderer', field 'mesh': meshes/Body.json, "
     "field 'parts[1].bone': no bone \"Head\" at or below 'Hips'; the part would ride on 'Hips'",
     {{"meshes/Body.json", kBody}}},
    {"a duel without a finishing move", Kind::Scene, "scenes/Duel.json",
     R"({"objects": [{"name": "Duel Manager", "components": [{"type": "Duel.GameManager", "fields": {"executions": []}}]}]})",
     "scenes/Duel.json: object 'Duel Manager', component 'Duel.GameManager', field 'executions': must list at least one "
     "finishing-move template"},
    {"a duel that names no finishing move", Kind::Scene, "scenes/Duel.json",
     R"({"objects": [{"name": "Duel Manager", "components": [{"type": "Duel.GameManager"}]}]})",
     "scenes/Duel.json: object 'Duel Manager', component 'Duel.GameManager', field 'executions': must list at least one "
     "finishing-move template"},
};

TEST(ContentFaults, EachIsOneErrorNamingFileAndField) {
    World world;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    test::TempFolder folder;
    // Creates the folders first, because opening a file stream does not. Binary mode keeps the
    // text byte for byte, and the temporary stream closes at the end of the statement, so the file
    // is complete before anything reads it. An existing file is replaced.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder / path).parent_path());
        std::ofstream(folder / path, std::ios::binary) << text;
    };
    // Valid files that several rows point to: the unlock rows list this template, and the scene
    // list names the scene below as its first entry, so that only its second entry, scenes[1], is
    // broken.
    write("templates/Move.json", R"({"root": {"name": "Move"}})");
    write("scenes/Move.json", R"({"objects": []})");
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        // Everything a row refers to is on disk before the load. If a timeline were absent, the
        // row would report a missing file and not the bad target it is about.
        for (const auto& [path, text] : f.assets) write(path, text);
        write(f.file, f.text);
        // A new library for each row, since rows share paths: records/Ads.json is written twice
        // with different contents, and a library kept from the first row might answer with what it
        // had already loaded.
        ContentLibrary library(registry, folder.Path());
        // Declared outside the try block because the checks come after it. If nothing is thrown it
        // stays empty, and the comparison with the expected text fails as well.
        std::string error;
        try {
            // The loaded results are dropped, as a row passes only when its call throws
            // ContentError. An exception of another type is not caught here and would end the test
            // with the remaining rows unread.
            switch (f.kind) {
                case Kind::AdRecord: library.Load<AdData>(f.file).Shared(); break;
                case Kind::OfflineRecord: library.Load<OfflineEarningsData>(f.file).Shared(); break;
                case Kind::UnlockRecord: library.Load<ExecutionUnlockOrder>(f.file).Shared(); break;
                case Kind::Scene: library.LoadScene(f.file); break;
                case Kind::Material: library.Load<Material>(f.file).Shared(); break;
                // Given the path explicitly, unlike the content test, which loads the list without
                // naming a file.
                case Kind::SceneList: SceneList::Load(library, f.file); break;
                case Kind::Template: library.LoadTemplate(f.file).Shared(); break;
            }
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "read without an error";
        } catch (const ContentError& e) {
            error = e.what();
        }
        // Compares only as many characters as the row gives, so a row may stop before the end of
        // the message: the "Left/Bolt" row leaves out the list of names that follows. For the
        // escaped NUL, the expected text continues beyond the path, so a message cut off there
        // would fail. A message shorter than expected is compared whole and fails too.
        EXPECT_EQ(error.substr(0, f.expected.size()), f.expected) << error;
        // Each fault is to be reported on a single line, so a line break anywhere in the message
        // fails, including in the part the comparison above does not cover.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(std::string(error.c_str()), error) << "the message holds a NUL";
    }
}

}  // namespace
