/*
 * Builds one list of levels from the level record and the template each entry points to, tutorials
 * first. The first call to All reads the files and keeps the result; the other queries filter or
 * search that list, so content changed during a run is not picked up.
 */
#include "LevelList.h"

#include "engine/data/DataDocument.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

// Throws when the file cannot be opened, so a wrong path does not pass as an empty list.
engine::DataDocument Read(const std::string& relative) {
    const std::string file = std::string(RAZORLINE_CONTENT_DIR) + "/" + relative;
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::stringstream text;
    text << in.rdbuf();
    return engine::DataDocument(text.str(), file);
}

// The first LevelSettings whose LevelType is a string decides; one without it does not end the
// search.
std::string TypeOf(const std::string& templatePath) {
    engine::DataDocument doc = Read(templatePath);
    engine::DataValue components = doc.Root().Find("root").Find("components");
    for (std::size_t i = 0; i < components.Size(); ++i) {
        if (components[i].Find("type").AsString() != "LevelSettings") continue;
        engine::DataValue type = components[i].Find("fields").Find("LevelType");
        if (type.IsString()) return type.AsString();
    }
    return "Execute";
}

std::vector<ListedLevel> ReadAll() {
    engine::DataDocument doc = Read("records/LevelData.json");
    engine::DataValue fields = doc.Root().Find("fields");
    engine::DataValue tutorials = fields.Find("tutorialLevels"), regular = fields.Find("levels");
    auto add = [](std::vector<ListedLevel>& out, const std::string& path, int tutorial, int level, bool inTutorial) {
        // The stem drops folder and extension: "levels/Level 1.json" becomes "Level 1".
        out.push_back({tutorial, level, std::filesystem::path(path).stem().string(), TypeOf(path), inTutorial});
    };
    std::vector<ListedLevel> out;
    // Regular levels share the tutorial counter one past the last tutorial: with three tutorials
    // it is 4, and the second regular level is opened by 4 and 2.
    const int afterTutorials = static_cast<int>(tutorials.Size()) + 1;
    for (std::size_t i = 0; i < tutorials.Size(); ++i)
        add(out, tutorials[i].AsString(), static_cast<int>(i) + 1, 1, true);
    for (std::size_t i = 0; i < regular.Size(); ++i)
        add(out, regular[i].AsString(), afterTutorials, static_cast<int>(i) + 1, false);
    return out;
}

}  // namespace

const std::vector<ListedLevel>& LevelList::All() {
    // If reading throws, the static stays unset and the next call tries again.
    static const std::vector<ListedLevel> all = ReadAll();
    return all;
}

std::vector<ListedLevel> LevelList::Regular() {
    std::vector<ListedLevel> out;
    for (const ListedLevel& l : All())
        if (!l.inTutorial) out.push_back(l);
    return out;
}

// A tutorial's name also gives 0, which no regular level has, as they count from 1.
int LevelList::RegularNumber(const std::string& name) {
    for (const ListedLevel& l : All())
        if (!l.inTutorial && l.name == name) return l.level;
    return 0;
}

// Points into the kept list, so it stays valid after the call.
const ListedLevel* LevelList::Named(const std::string& name) {
    for (const ListedLevel& l : All())
        if (l.name == name) return &l;
    return nullptr;
}

int LevelList::TutorialCount() {
    return static_cast<int>(All().size() - Regular().size());
}

}  // namespace test
