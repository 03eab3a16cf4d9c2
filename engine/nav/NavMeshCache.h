#pragma once
// Baked navigation kept in the data folder, keyed by the geometry and settings it was built from,
// so a level built at load bakes once per content version and loads the bake on later runs.

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"

#include <filesystem>
#include <memory>

namespace engine {

class NavMeshCache {
  public:
    // The cached bake when `folder` holds a good one, else a fresh bake written there. A damaged or
    // unreadable cache file is logged and rebuilt; an empty folder means no cache (bake only).
    static std::shared_ptr<NavMeshData> LoadOrBake(const NavGeometry& geometry,
                                                   const NavBuildSettings& settings,
                                                   const std::filesystem::path& folder);
    // "navcache" in the player's data folder; empty when there is none.
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path FileFor(const NavGeometry& geometry, const NavBuildSettings& settings,
                                         const std::filesystem::path& folder);
};

}  // namespace engine
