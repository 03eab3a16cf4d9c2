#pragma once
// Everything a run of the game needs, set up in one place so the program and the scenario tests play
// the same game: the component registry, the content library and scene list, the saved preferences,
// the outside services, and a World with the engine modules in frame order. The program runs it with the
// local services; a scenario test gives it its scripted doubles, a data folder of its own and the outputs
// it reads.

#include "engine/core/World.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Window;
class ComponentRegistry;
class ContentLibrary;
class PreferenceStore;
class SceneList;
}  // namespace engine

namespace sdk {
class LocalServices;
class ServiceSet;
}  // namespace sdk

struct GameOptions {
    std::filesystem::path contentFolder;    // required
    std::filesystem::path dataFolder;       // empty: the user's data folder
    std::filesystem::path preferencesFile;  // empty: prefs.db in the data folder
    std::optional<unsigned> seed;
    bool headless = true;
    // The window to draw into; none for headless runs (the renderer then keeps state but draws nothing).
    engine::Window* window = nullptr;
    // Headless runs record what would be heard and felt, so tests can read it.
    bool recordCues = true;
    // Without the render step nothing is drawn or skinned, not even headless: for long runs that look at
    // nothing on screen but the UI's own state.
    bool drawing = true;
    // The outside services, owned by the caller and outliving the session (a test's scripted doubles);
    // none: the local services the services configuration describes, with their placeholder ads and
    // review notice on screen.
    sdk::ServiceSet* services = nullptr;
};

class GameSession {
public:
    // Checks every scene (and all it names) before the saved state is opened; throws
    // engine::ContentError on bad content, with nothing saved touched.
    explicit GameSession(const GameOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& World() { return *_world; }
    engine::ContentLibrary& Library() { return *_library; }
    sdk::ServiceSet& Services() { return *_services; }
    // The session's own local services; nullptr when GameOptions::services named others.
    sdk::LocalServices* LocalServices() { return _localServices.get(); }
    engine::PreferenceStore& Store() { return *_store; }
    int SceneCount() const;

    // False when the scene could not be built (the error is in LastError()).
    bool LoadScene(int buildIndex);
    void Step(float realDeltaSeconds = 1.0f / 60.0f);
    void StepFrames(int count, float realDeltaSeconds = 1.0f / 60.0f);
    // A scene load that failed during a frame; empty when all went well.
    std::string LastError() const;
    bool Failed() const;

    // Ends the run as the player quitting would: quit notifications, then a durable save.
    void Quit();

private:
    std::unique_ptr<engine::ComponentRegistry> _registry;
    std::unique_ptr<engine::ContentLibrary> _library;
    std::unique_ptr<engine::SceneList> _scenes;
    std::unique_ptr<engine::PreferenceStore> _store;
    std::unique_ptr<sdk::LocalServices> _localServices;
    sdk::ServiceSet* _services = nullptr;
    std::unique_ptr<engine::World> _world;
    bool _quit = false;
};
