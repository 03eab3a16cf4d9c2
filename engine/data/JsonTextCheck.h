#pragma once
// Checks JSON text before the JSON library reads it, so that no file can overflow the stack or abort the
// program: nesting deeper than a limit, a number beyond a double's range and a key given twice in one
// object are found here, by a flat scan that keeps no tree. Also names the line and field at a byte offset,
// for the library's own syntax errors.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonTextCheck {
public:
    // Far above the deepest content file (about 20), far below what the parser's copies survive.
    static constexpr int kMaxDepth = 1024;

    struct Fault {
        int line = 1;
        std::string field;    // "objects[0].transform", empty at the top level
        std::string message;  // empty for At()
    };

    // The first fault in `text`, or nothing. Syntax is left to the library: a scan of broken text stops
    // quietly where it loses its way.
    static std::optional<Fault> Find(std::string_view text, int maxDepth = kMaxDepth);

    // The line and the field being read at byte `offset`.
    static Fault At(std::string_view text, std::size_t offset);

    // The library's syntax error at 1-based `byte`, its text `what` ("[json.exception.parse_error.101] parse
    // error at line 3, column 5: ..."), as the message "not valid JSON: parse error at line 3, column 5,
    // field 'a.b': ...".
    static Fault SyntaxFault(std::string_view text, std::size_t byte, const std::string& what);

    // One line: "file: line 3, field 'a.b': message".
    static std::string Describe(const std::string& file, const Fault& fault);
    // " field 'a.b'" clipped for a message, or "" at the top level.
    static std::string FieldText(const std::string& field);
};

}  // namespace engine
