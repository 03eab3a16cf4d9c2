/*
 * Sends the player from the loader's scene to the scene of the current destruction level.
 * CheckPlacement compares every record with the scene list ahead of time, and OnEnable repeats the
 * test for the current record before it loads. Both add 1 to sceneNumberToLoad, so the two must
 * change together.
 */
#include "game/Scripts/DestructionLevels/LevelLoader.h"

#include "game/Scripts/Data/DestructionLevelData.h"
#include "game/foundation/UI/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/DataDocument.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "engine/data/SceneList.h"

#include <fmt/format.h>

namespace {

// How many scenes the content's scene list holds; nullopt when it cannot be read (its own load says why).
std::optional<size_t> ListedScenes(const std::filesystem::path& contentRoot) {
    std::string text, error;
    // The empty root is tested first, so no file is looked for without a content folder.
    if (contentRoot.empty() || !engine::ContentPaths::ReadFile(contentRoot / engine::SceneList::kDefaultPath, text, error))
        return std::nullopt;
    try {
        engine::DataDocument list(text, engine::SceneList::kDefaultPath);
        const engine::DataValue scenes = list.Root().Find("scenes");
        if (!scenes.IsArray()) return std::nullopt;
        return scenes.Size();
    } catch (const engine::ContentError&) {
        // Content that cannot be parsed counts as an unknown length, not as zero scenes; zero
        // would make the caller reject records because of a broken list.
        return std::nullopt;
    }
}

}  // namespace

void LevelLoader::Describe(engine::Fields<LevelLoader>& f) { f.Field("levelData", &LevelLoader::levelData); }

void LevelLoader::CheckPlacement(engine::PlacementCheck& check) {
    engine::AssetRef<DestructionLevelData> data;
    // The loop below uses data without another test, so it relies on Fail not returning.
    if (!check.Read("levelData", data) || !data)
        check.Fail("levelData", "is not set: the loader has no level records to open a scene from");
    // A record that opens no listed scene would leave the player on the loader's empty scene.
    if (const std::optional<size_t> listed = ListedScenes(check.ContentRoot()))
        for (size_t i = 0; i < data->levels.size(); ++i) {
            const int index = data->levels[i].sceneNumberToLoad + 1;
            // Build indices start at 0, so an index equal to the count is already outside: with 5
            // scenes listed, sceneNumberToLoad 3 opens index 4 and passes, while 4 gives index 5
            // and fails.
            if (index >= static_cast<int>(*listed))
                check.Fail("levelData", fmt::format("{}, field 'levels[{}].sceneNumberToLoad': {} opens build index "
                                                    "{}, but {} lists {} scenes (0 to {})",
                                                    data.Path(), i, index - 1, index, engine::SceneList::kDefaultPath,
                                                    *listed, *listed - 1));
        }
}

void LevelLoader::OnEnable() {
    if (_loaded) return;
    // Set before any test, so enabling the object again neither loads a second time nor repeats an
    // error.
    _loaded = true;
    const DestructionLevelData* data = levelData.Get();
    // GetCurrentLevel needs at least one record, so an empty list ends here with the error and no
    // scene change.
    if (!data || data->levels.empty()) {
        engine::Log::Error("LevelLoader on '{}': field 'levelData' holds no level", GetGameObject().Name());
        return;
    }
    const int index = data->GetCurrentLevel().sceneNumberToLoad + 1;
    if (index >= engine::SceneManager::SceneCountInBuildSettings()) {
        // Checked at load for content files; a hand-made record still must not strand the player here.
        engine::Log::Error("LevelLoader on '{}': field 'levelData': the level's scene {} is not in the scene list; "
                           "back to the main scene",
                           GetGameObject().Name(), index);
        Vantora::UI::LevelManager::LoadMainScene();
        return;
    }
    engine::SceneManager::LoadScene(index);
}
