#pragma once
// Baked navigation: the build settings and one Detour tile per occupied cell of the tile grid, kept
// as opaque bytes so it can be saved, loaded and shared. Made by NavMeshBaker (or NavMeshCache), added
// to the Navigation by handle.

#include "engine/core/math/Bounds.h"
#include "engine/nav/NavBuildSettings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshData {
  public:
    struct Tile {
        int x = 0;  // grid cell along x
        int z = 0;  // grid cell along z
        std::vector<uint8_t> bytes;
    };

    NavMeshData() = default;
    NavMeshData(NavBuildSettings settings, Bounds bounds, std::vector<Tile> tiles);

    const NavBuildSettings& Settings() const { return _settings; }
    const Bounds& GetBounds() const { return _bounds; }
    const std::vector<Tile>& Tiles() const { return _tiles; }
    bool Empty() const { return _tiles.empty(); }
    // Walkable polygons over all tiles.
    int PolygonCount() const;

    // The file form (".navmesh"). Save writes to a temporary file and renames it, so a crash never
    // leaves half a file under the real name. On failure both return false / nullptr and set `error`
    // to a message naming the file and the field.
    bool Save(const std::filesystem::path& file, std::string& error) const;
    static std::shared_ptr<NavMeshData> Load(const std::filesystem::path& file, std::string& error);
    // Same, logging the error.
    static std::shared_ptr<NavMeshData> Load(const std::filesystem::path& file);
    // The file form already read; `name` is what errors call the file. Memory stays in proportion to
    // the bytes given, whatever lengths they claim.
    static std::shared_ptr<NavMeshData> FromBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                  std::string& error);

    static constexpr uint32_t kFileVersion = 1;

  private:
    NavBuildSettings _settings;
    Bounds _bounds;
    std::vector<Tile> _tiles;
};

}  // namespace engine
