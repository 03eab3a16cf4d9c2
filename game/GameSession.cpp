/*
 * Builds a run in dependency order, passes frames on to the World and takes everything down again.
 * The component registry, the preference store and the service set are each installed through a
 * static Install, so a second session alive at the same time would replace the first one's.
 * Failure is a count kept by the scene list: while it is above zero, LoadScene returns false,
 * StepFrames stops and the destructor skips Quit, though Step still runs its frame.
 */
#include "game/GameSession.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/math/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/ContentPaths.h"
#include "engine/EngineRegistry.h"
#include "engine/data/SceneList.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppEventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/platform/DataPaths.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/Registry.h"
#include "game/foundation/GameLayers.h"
#include "sdk/LocalServices.h"
#include "sdk/ServicePump.h"
#include "sdk/Services.h"
#include "sdk/ui/AdOverlay.h"
#include "sdk/ui/ReviewNotice.h"

#include <optional>
#include <vector>

GameSession::GameSession(const GameOptions& options) {
    engine::Application::isHeadless = options.headless;
    // Tests whether a seed was given, not its value, so a seed of 0 is applied too.
    if (options.seed) engine::Random::InitState(*options.seed);
    engine::ContentPaths::SetRoot(options.contentFolder);
    Vantora::GameLayers::Install();

    _registry = std::make_unique<engine::ComponentRegistry>();
    engine::RegisterEngineComponents(*_registry);
    RegisterGameComponents(*_registry);
    engine::ComponentRegistry::Install(_registry.get());
    _library = std::make_unique<engine::ContentLibrary>(*_registry, options.contentFolder);
    _scenes = std::make_unique<engine::SceneList>(engine::SceneList::Load(*_library));
    _scenes->Preload(*_library);

    // Has to precede ResolveDataFolder and PreferencesFile, which both take their answer from
    // DataPaths.
    engine::DataPaths::SetOverride(options.dataFolder);
    std::optional<sdk::LocalServices::Setup> setup;
    if (!options.services) {
        std::filesystem::path dataFolder = engine::DataPaths::ResolveDataFolder();
        std::vector<std::string> errors, playerErrors;
        setup = sdk::LocalServices::SetupFor(options.contentFolder, dataFolder, errors, &playerErrors);
        // Only the first setup error is reported, and it ends construction before the preference
        // store is opened; the player errors are just logged and the run goes on.
        if (!errors.empty()) throw engine::ContentError(errors.front());
        for (const std::string& e : playerErrors) engine::Log::Error("{}", e);
    }

    _store = std::make_unique<engine::PreferenceStore>(
        options.preferencesFile.empty() ? engine::DataPaths::PreferencesFile() : options.preferencesFile);
    engine::Prefs::Install(_store.get());
    // The setup is filled exactly when the caller gave no services, so either branch leaves
    // _services set, but the session owns the set only in this one.
    if (setup) {
        _localServices = std::make_unique<sdk::LocalServices>(std::move(*setup));
        _services = _localServices.get();
    } else {
        _services = options.services;
    }
    sdk::Services::Install(_services);

    _world = std::make_unique<engine::World>();
    // Subsystem hooks run in the order added: input and app events first, then the UI's pointer routing
    // (its events go out before any Update), services (callbacks land at the start of a frame), physics,
    // navigation before animation so agents have moved when the animators read them, and the renderer
    // last (the UI draws in its overlay pass).
    _world->AddSubsystem<engine::InputSystem>();
    _world->AddSubsystem<engine::AppEventSystem>();
    auto* ui = _world->AddSubsystem<engine::UiSystem>();
    _world->AddSubsystem<sdk::ServicePump>();
    _world->AddSubsystem<engine::Physics>();
    _world->AddSubsystem<engine::Navigation>();
    _world->AddSubsystem<engine::AnimationSystem>();
    // recordCues counts only in headless runs. Headless with it off gives Silent audio and
    // Controller haptics; a run that is not headless gets Device and Controller even though
    // recordCues defaults to true.
    bool record = options.headless && options.recordCues;
    _world->AddSubsystem<engine::Audio>(options.headless ? (record ? engine::AudioOutput::Recording
                                                                   : engine::AudioOutput::Silent)
                                                         : engine::AudioOutput::Device);
    _world->AddSubsystem<engine::Haptics>(record ? engine::HapticOutput::Recording : engine::HapticOutput::Controller);
    if (options.drawing) {
        auto* render = _world->AddSubsystem<engine::RenderSystem>(options.window);
        if (options.window) ui->AttachRenderer(*render);
    }
    // The placeholder ads and banners, on a persistent canvas above the game's. Scripted doubles have no
    // placeholder to draw: their test reads and steers them directly.
    if (_localServices) {
        sdk::AdOverlay::Create(_localServices->Ads());
        sdk::ReviewNotice::Create(_localServices->Review());
    }
    _scenes->Install(_world->Scenes(), *_library);
}

GameSession::~GameSession() {
    // Quit needs the World and the store, so it comes first. The World then goes before the
    // installed pointers are cleared, so components can still reach them during teardown.
    if (!_quit && !Failed()) Quit();
    _world.reset();
    sdk::Services::Install(nullptr);
    engine::Prefs::Install(nullptr);
    engine::ComponentRegistry::Install(nullptr);
}

int GameSession::SceneCount() const { return static_cast<int>(_scenes->Entries().size()); }

// The load is attempted even after an earlier failure, but a failure already counted makes the
// result false however this load went.
bool GameSession::LoadScene(int buildIndex) { return _world->LoadSceneNow(buildIndex) && !Failed(); }

void GameSession::Step(float realDeltaSeconds) { _world->Step(realDeltaSeconds); }

void GameSession::StepFrames(int count, float realDeltaSeconds) {
    // Failure is checked before each frame: if the third of 10 fails a load, the other seven are
    // not run.
    for (int i = 0; i < count && !Failed(); ++i) _world->Step(realDeltaSeconds);
}

std::string GameSession::LastError() const { return _scenes->LastError(); }

bool GameSession::Failed() const { return _scenes->FailedLoads() > 0; }

void GameSession::Quit() {
    if (_quit) return;
    // Set before the notification, so a handler that calls Quit again returns at once.
    _quit = true;
    _world->NotifyApplicationQuit();
    // Saved after the notification, so preferences written by quit handlers are included.
    engine::Prefs::Save();
}
