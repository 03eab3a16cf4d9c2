#pragma once
// A fault in a content file: the message names the file, the object path and the field. Loaders throw
// it; the program reports it and stops, never touching saved state.

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
    ContentError(std::string file, std::string objectPath, std::string field, const std::string& message)
        : std::runtime_error(message),
          file(std::move(file)),
          objectPath(std::move(objectPath)),
          field(std::move(field)) {}

    // The parts of the location, for callers that want them apart; empty when not known.
    std::string file;
    std::string objectPath;
    std::string field;
};

}  // namespace engine
