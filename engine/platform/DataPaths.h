#pragma once
// Where the player's own files live: $XDG_DATA_HOME/razorline, else ~/.local/share/razorline, unless
// an override (the --data-dir flag) says otherwise.

#include <filesystem>

namespace engine {

class DataPaths {
  public:
    // An empty path clears the override.
    static void SetOverride(std::filesystem::path folder);
    // The folder, created on demand (a failure to create it is logged). Empty when no home folder
    // can be found; callers then keep their data in memory.
    static std::filesystem::path DataFolder();
    static std::filesystem::path PreferencesFile();

    // The folder the rules above choose, without touching the disk.
    static std::filesystem::path ResolveDataFolder();
};

}  // namespace engine
