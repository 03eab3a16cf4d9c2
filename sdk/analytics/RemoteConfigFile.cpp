/*
 * Turns a JSON file into a flat map of text. Reading, parsing and the check for an object at the
 * root come in that order, and the first to fail sets the error and returns nothing.
 */
#include "sdk/analytics/RemoteConfigFile.h"

#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/DataDocument.h"

#include <fmt/format.h>

namespace sdk {

std::optional<std::map<std::string, std::string>> RemoteConfigFile::Read(const std::filesystem::path& file,
                                                                         std::string& error) {
    std::string text, why;
    if (!engine::ContentPaths::ReadFile(file, text, why)) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    // Optional so that it can be built inside the try block and still be used after it.
    std::optional<engine::DataDocument> document;
    try {
        document.emplace(text, file.string());
    } catch (const engine::ContentError& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!document->Root().IsObject()) {
        error = fmt::format("{}: must hold one JSON object of keys and values", file.string());
        return std::nullopt;
    }
    engine::DataValue root = document->Root();
    std::map<std::string, std::string> values;
    for (const std::string& key : root.Keys()) {
        engine::DataValue value = root.Find(key);
        // Text is taken without quotes, so "3" and 3 both become 3; a nested object stays one
        // value, as its JSON text.
        values[key] = value.IsString() ? value.AsString() : value.ToText();
    }
    return values;
}

}  // namespace sdk
