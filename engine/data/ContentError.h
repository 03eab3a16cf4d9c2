#pragma once
// A fault in a content file: the message names the file, the object path and the field. Loaders throw
// it; the program reports it and stops, never touching saved state.

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(OneLine(message)) {}
    ContentError(std::string file, std::string objectPath, std::string field, const std::string& message)
        : std::runtime_error(OneLine(message)),
          file(std::move(file)),
          objectPath(std::move(objectPath)),
          field(std::move(field)) {}

    // The parts of the location, for callers that want them apart; empty when not known.
    std::string file;
    std::string objectPath;
    std::string field;

    // Control characters a file spelt as escapes ("\u0000", "\n") written as escapes again, so that a
    // name or path quoted from the file cannot cut the message short or break it over lines.
    static std::string OneLine(const std::string& message) {
        std::string out;
        out.reserve(message.size());
        for (char c : message) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                out += c;
                continue;
            }
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += hex[c & 0xF];
        }
        return out;
    }
};

}  // namespace engine
