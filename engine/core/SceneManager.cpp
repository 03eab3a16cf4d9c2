/*
 * Keeps the scene names and the loader, and records which build index to load next; the load
 * itself waits until World::Step picks up the pending index after its destroys, so the code that
 * asked for it finishes its frame in the old scene.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::SetLoader(Loader loader, std::vector<std::string> sceneNames) {
    _loader = std::move(loader);
    _names = std::move(sceneNames);
}

const std::string& SceneManager::SceneName(int buildIndex) const {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::string none;
    return buildIndex >= 0 && buildIndex < SceneCount() ? _names[buildIndex] : none;
}

void SceneManager::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index {} cannot be loaded: the scene list has {} scenes", buildIndex, SceneCount());
        return;
    }
    if (_pending < 0) _pending = buildIndex;
}

void SceneManager::LoadScene(int buildIndex) { World::Current().Scenes().RequestLoad(buildIndex); }

void SceneManager::ReloadActiveScene() { LoadScene(ActiveSceneBuildIndex()); }

int SceneManager::ActiveSceneBuildIndex() { return World::Current().ActiveScene().BuildIndex(); }

int SceneManager::SceneCountInBuildSettings() { return World::Current().Scenes().SceneCount(); }

}  // namespace engine
