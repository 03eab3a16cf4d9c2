#pragma once
// Text resources built into the game, loaded by name from <content>/Resources ("AI Names" reads
// Resources/AI Names.txt).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // Nothing (logged) when the resource is missing or the name leaves the folder.
    static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace engine
