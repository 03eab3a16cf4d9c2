/*
 * Reads a whole text file by name from the content root's Resources folder, adding ".txt" to the
 * name itself.
 */
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/data/ContentPaths.h"

namespace engine {

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::string error;
    auto file = ContentPaths::Resolve(ContentPaths::Root() / "Resources", std::string(name) + ".txt", error);
    std::string text;
    // ReadFile is not tried when the name did not resolve.
    if (!file || !ContentPaths::ReadFile(*file, text, error)) {
        Log::Error("Text resource \"{}\": {}", name, error);
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
