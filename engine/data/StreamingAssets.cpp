/*
 * Reads files below one process-wide folder, which Initialise sets and the other functions
 * consult. ReadBytes and ReadText both go through ReadChecked, which logs a failure and yields
 * nothing, while Exists answers false without logging. An empty folder path means not initialised.
 */
#include "engine/data/StreamingAssets.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/data/ContentPaths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Being a function-local static, the path is constructed on first use, whatever order static
// initialisers run in.
fs::path& FolderValue() {
    static fs::path folder;
    return folder;
}

// The callback puts the module back in its uninitialised state.
const ProcessReset kReset([] { FolderValue().clear(); });

std::optional<std::string> ReadChecked(std::string_view relativePath) {
    if (FolderValue().empty()) {
        Log::Error("Streaming asset \"{}\" asked for before StreamingAssets::Initialise", relativePath);
        return std::nullopt;
    }
    std::string error;
    auto file = ContentPaths::Resolve(FolderValue(), relativePath, error);
    std::string text;
    if (!file || !ContentPaths::ReadFile(*file, text, error)) {
        Log::Error("Streaming asset \"{}\": {}", relativePath, error);
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool StreamingAssets::Initialise() { return Initialise(ContentPaths::Root()); }

bool StreamingAssets::Initialise(const fs::path& contentRoot) {
    fs::path folder = contentRoot / "StreamingAssets";
    std::error_code ec;
    if (contentRoot.empty() || !fs::is_directory(folder, ec)) {
        Log::Error("No streaming assets folder at {}", folder.string());
        // A failed call also drops a folder set earlier, so IsInitialised reflects the latest
        // attempt.
        FolderValue().clear();
        return false;
    }
    FolderValue() = folder;
    return true;
}

bool StreamingAssets::IsInitialised() { return !FolderValue().empty(); }

fs::path StreamingAssets::Folder() { return FolderValue(); }

bool StreamingAssets::Exists(std::string_view relativePath) {
    if (FolderValue().empty()) return false;
    std::string error;
    auto file = ContentPaths::Resolve(FolderValue(), relativePath, error);
    // With an error_code, a filesystem error gives false instead of an exception.
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::vector<std::uint8_t>> StreamingAssets::ReadBytes(std::string_view relativePath) {
    auto text = ReadChecked(relativePath);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> StreamingAssets::ReadText(std::string_view relativePath) {
    return ReadChecked(relativePath);
}

}  // namespace engine
