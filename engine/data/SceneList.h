#pragma once
// The scene list (content/scenes/scenes.json): build index -> scene file. Index 0 is start-up, 1 the main
// run, 2 the duel, then the destruction-level scenes.
//
//     {"scenes": [{"name": "Loading", "file": "scenes/Loading.json"}, ...]}

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ContentLibrary;
class SceneManager;

class SceneList {
public:
    static constexpr const char* kDefaultPath = "scenes/scenes.json";

    struct Entry {
        std::string name;
        std::string file;
    };

    // Throws ContentError.
    static SceneList Load(ContentLibrary& library, const std::string& path = kDefaultPath);

    const std::vector<Entry>& Entries() const { return _entries; }

    // Loads and checks every listed scene and all it names, so a content fault shows before play starts.
    void Preload(ContentLibrary& library) const;

    // Makes `manager` build scenes from these files. The library must outlive the manager's use of it.
    // A scene that fails to load is logged, counted and left empty.
    void Install(SceneManager& manager, ContentLibrary& library) const;

    int FailedLoads() const { return _state->failures; }
    const std::string& LastError() const { return _state->lastError; }

private:
    struct State {
        int failures = 0;
        std::string lastError;
    };
    std::vector<Entry> _entries;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
