#pragma once
// Scenes by build index. A load replaces the open scene at the end of the frame that asked for it;
// the first request in a frame wins. Persistent objects, statics, the time scale and the fixed step
// length survive.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneManager {
public:
    // Builds the scene with the given build index into `scene`; false (after logging why) on failure.
    using Loader = std::function<bool(int buildIndex, Scene& scene)>;

    void SetLoader(Loader loader, std::vector<std::string> sceneNames);
    int SceneCount() const { return static_cast<int>(_names.size()); }
    const std::string& SceneName(int buildIndex) const;

    // Requests (game code calls these through the World's manager).
    static void LoadScene(int buildIndex);
    static void ReloadActiveScene();
    static int ActiveSceneBuildIndex();
    static int SceneCountInBuildSettings();

    void RequestLoad(int buildIndex);
    bool HasPendingLoad() const { return _pending >= 0; }
    int PendingLoad() const { return _pending; }
    void ClearPending() { _pending = -1; }
    const Loader& GetLoader() const { return _loader; }
    int LoadCount() const { return _loads; }
    void CountLoad() { ++_loads; }

private:
    Loader _loader;
    std::vector<std::string> _names;
    int _pending = -1;
    int _loads = 0;
};

}  // namespace engine
