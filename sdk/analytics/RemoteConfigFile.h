#pragma once
// The local stand-in for the remote configuration: a JSON object of keys and values. Values are
// kept as text the way a remote service sends them: text as it is, anything else as its JSON form
// (3 as "3", true as "true"), so malformed values reach the game as they would in the field.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sdk {

class RemoteConfigFile {
public:
    // Nothing, with the reason (naming the file), when the file is missing, unreadable or not a
    // JSON object.
    static std::optional<std::map<std::string, std::string>> Read(const std::filesystem::path& file,
                                                                  std::string& error);
};

}  // namespace sdk
