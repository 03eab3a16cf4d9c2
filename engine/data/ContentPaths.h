#pragma once
// Where the game's content folder is, and the one rule for turning a path named by outside input (a data
// file, a streaming-asset request) into a file: it must stay inside the folder. Relative paths use '/'
// and may not be absolute, hold "..", backslashes or NUL, or reach out through a symbolic link.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentPaths {
public:
    // The folder every content lookup uses (the --content flag, tests). Empty clears it.
    static void SetRoot(std::filesystem::path root);
    // The folder set above, else the one found next to the running executable; empty when neither.
    static std::filesystem::path Root();

    // "content" beside the executable, one folder above it, or in ../share/razorline; empty when none
    // holds a scenes/scenes.json.
    static std::filesystem::path FindNear(const std::filesystem::path& executable);
    static std::filesystem::path ExecutablePath();

    // The file `relative` names inside `root`, or nothing with the reason in `error`. The file need
    // not exist, but whatever part of the path does exist must not lead outside `root`.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view relative, std::string& error);
    // The same checks on the text alone, with "." segments and doubled slashes removed ("a/./b" -> "a/b").
    static std::optional<std::string> Normalize(std::string_view relative, std::string& error);

    // A whole file; false with the reason in `error`. Every content read (data files, images, fonts,
    // sounds, voxel models) comes through here, so a packaged build swaps where the bytes come from here.
    static bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& error);
    static bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
                         std::string& error);
};

}  // namespace engine
