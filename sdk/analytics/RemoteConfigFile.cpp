/*
 * Reads a whole file, parses it as JSON and flattens its top-level members into a map of text,
 * reporting failure through the return value and the error string.
 */
#include "sdk/analytics/RemoteConfigFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace sdk {

std::optional<std::map<std::string, std::string>> RemoteConfigFile::Read(const std::filesystem::path& file,
                                                                         std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text, an empty file included, yields a discarded
    // value, which the next check catches together with arrays and bare values.
    auto root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = fmt::format("{}: must hold one JSON object of keys and values", file.string());
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : root.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

}  // namespace sdk
