#pragma once
// Turns world-space geometry into navigation data with Recast, one tile per grid cell the geometry
// touches, so the tiles line up with every other data built with the same tile size.

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"

#include <memory>
#include <string>

namespace engine {

class NavMeshBaker {
  public:
    // nullptr (and `error` set) when the settings are unusable or Recast fails. Geometry with nothing
    // walkable gives data with no tiles, not an error.
    static std::shared_ptr<NavMeshData> Bake(const NavGeometry& geometry, const NavBuildSettings& settings,
                                             std::string& error);
    // Same, logging the error.
    static std::shared_ptr<NavMeshData> Bake(const NavGeometry& geometry, const NavBuildSettings& settings);

    // Polygons one tile may hold: the polygon part of a 32-bit polygon reference.
    static constexpr int kMaxPolygonsPerTile = 1 << 10;
};

}  // namespace engine
