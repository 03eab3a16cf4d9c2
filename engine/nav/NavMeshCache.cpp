/*
 * Looks up a navigation bake by a key made from the geometry hash, the settings hash and the file
 * version, and bakes only when no usable file turns up. LoadOrBake tries the file first, falls
 * through to the baker on any load problem, then saves the fresh result under the same name for
 * the next run.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/nav/ByteHash.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/platform/DataPaths.h"

namespace engine {

namespace {

// The file version is part of the key: a new format never reads an old bake.
uint64_t SettingsKey(const NavBuildSettings& s) {
    uint32_t version = NavMeshData::kFileVersion;
    return ByteHash::Add(s.Hash(), &version, sizeof(version));
}

}  // namespace

std::filesystem::path NavMeshCache::DefaultFolder() {
    std::filesystem::path data = DataPaths::DataFolder();
    return data.empty() ? data : data / "navcache";
}

std::filesystem::path NavMeshCache::FileFor(const NavGeometry& geometry, const NavBuildSettings& settings,
                                            const std::filesystem::path& folder) {
    // The multiplication keeps the two hashes from playing equal roles: with a bare XOR, any pair
    // of equal hashes would cancel to 0 and share one file name.
    uint64_t key = geometry.Hash() ^ (SettingsKey(settings) * 0x9e3779b97f4a7c15ull);
    return folder / fmt::format("{:016x}.navmesh", key);
}

std::shared_ptr<NavMeshData> NavMeshCache::LoadOrBake(const NavGeometry& geometry,
                                                      const NavBuildSettings& settings,
                                                      const std::filesystem::path& folder) {
    if (folder.empty()) return NavMeshBaker::Bake(geometry, settings);
    const std::filesystem::path file = FileFor(geometry, settings, folder);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string error;
        if (auto data = NavMeshData::Load(file, error)) {
            // The file name carries only a 64-bit mix, so the settings stored inside the file are
            // compared again before the bake is accepted.
            if (data->Settings().Hash() == settings.Hash()) return data;
            Log::Warning("{}: cached navigation was built with other settings; rebuilding", file.string());
        } else {
            Log::Warning("Navigation cache: {}; rebuilding", error);
        }
    }
    auto data = NavMeshBaker::Bake(geometry, settings);
    if (!data) return nullptr;
    std::string error;
    // A failed save costs only the next run a rebuild; the caller still gets the data.
    if (!data->Save(file, error))
        Log::Warning("Navigation cache: {}; the build is kept in memory only", error);
    return data;
}

}  // namespace engine
