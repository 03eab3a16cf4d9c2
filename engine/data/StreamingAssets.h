#pragma once
// Files packed with the game under <content>/StreamingAssets (voxel models, fragment files). Paths are
// relative to that folder and may not leave it; a refused or missing file is logged and reads as nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StreamingAssets {
public:
    // Uses the content folder ContentPaths::Root() names. False (logged) when it has no StreamingAssets.
    static bool Initialise();
    static bool Initialise(const std::filesystem::path& contentRoot);
    static bool IsInitialised();
    static std::filesystem::path Folder();

    static bool Exists(std::string_view relativePath);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relativePath);
    static std::optional<std::string> ReadText(std::string_view relativePath);
};

}  // namespace engine
