#include "sdk/analytics/RemoteConfigFile.h"

#include "engine/data/JsonTextCheck.h"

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
    std::string body = text.str();
    if (auto fault = engine::JsonTextCheck::Find(body)) {
        error = engine::JsonTextCheck::Describe(file.string(), *fault);
        return std::nullopt;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": " + engine::JsonTextCheck::SyntaxFault(body, e.byte, e.what()).message;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("{}: not valid JSON: {}", file.string(), e.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = fmt::format("{}: must hold one JSON object of keys and values", file.string());
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : root.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

}  // namespace sdk
