/*
 * Turns a content path into a shared audio clip: the path is normalised, looked up in a
 * process-wide cache, and only then searched for folder by folder. The cache holds weak
 * references, so it keeps no clip alive; once the last holder lets go, the next request reads the
 * file again.
 */
#include "game/Scripts/Utilities/SoundClip.h"

#include "engine/data/ContentPaths.h"

#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

std::vector<fs::path> SoundClip::Folders() {
    std::vector<fs::path> folders;
    if (fs::path root = engine::ContentPaths::Root(); !root.empty()) folders.push_back(root);
#ifdef RAZORLINE_CUE_DIR
    folders.push_back(fs::path(RAZORLINE_CUE_DIR).parent_path());
#endif
    return folders;
}

std::shared_ptr<const engine::AudioClip> SoundClip::Load(std::string_view path, std::string& error) {
    auto normal = engine::ContentPaths::Normalize(path, error);
    if (!normal) return nullptr;

    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const engine::AudioClip>> loaded;
    // Held through the file read as well, so two threads asking for the same path cannot both load
    // it.
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(*normal); it != loaded.end())
        if (auto clip = it->second.lock()) return clip;

    std::string looked;
    for (const fs::path& folder : Folders()) {
        std::string resolveError;
        auto file = engine::ContentPaths::Resolve(folder, *normal, resolveError);
        std::error_code ec;
        if (!file || !fs::is_regular_file(*file, ec)) {
            looked += (looked.empty() ? "" : ", ") + folder.string();
            continue;
        }
        auto clip = engine::AudioClip::LoadWav(*file, error);
        // A file that is found but does not load ends the search; a later folder is not tried in
        // its place.
        if (!clip) return nullptr;
        loaded[*normal] = clip;
        return clip;
    }
    error = "no sound \"" + *normal + "\" in " + (looked.empty() ? std::string("any folder (none is set)") : looked);
    return nullptr;
}
