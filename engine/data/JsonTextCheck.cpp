/*
 * Walks JSON text once, character by character, keeping a stack of open lists and objects that
 * yields nesting depth, repeated keys and the path of the value being read. Find runs the walk
 * over the whole text and returns its first fault; At runs it up to an offset and takes the line
 * and path from the state it leaves behind. SyntaxFault uses At to put the field into the JSON
 * library's own message. The stack is a vector, so deep nesting costs heap memory and no call
 * depth.
 */
#include "engine/data/JsonTextCheck.h"

#include "engine/data/ContentError.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// One open list or object. Its state goes when the closing bracket pops it, so a nested object may
// reuse a key of the object around it.
struct Frame {
    bool array = false;
    // Set by '{' and by each comma directly inside the object, cleared once a key is read: this
    // tells a key string from a value string.
    bool expectKey = false;
    std::size_t index = 0;
    std::string key;
    std::unordered_set<std::string> keys;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A key's text with its escapes undone, enough to tell two spellings of one key apart from two keys.
std::string DecodeKey(std::string_view raw) {
    std::string key;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
            key += c;
            continue;
        }
        char e = raw[++i];
        switch (e) {
            case 'n': key += '\n'; break;
            case 't': key += '\t'; break;
            case 'r': key += '\r'; break;
            case 'b': key += '\b'; break;
            case 'f': key += '\f'; break;
            case 'u': {
                int code = 0;
                // i is on the 'u' here, so the four digits sit at i + 1 to i + 4 and the last of
                // them must still be inside raw.
                bool ok = i + 4 < raw.size();
                for (int k = 1; ok && k <= 4; ++k) {
                    int d = HexDigit(raw[i + k]);
                    if (d < 0) ok = false;
                    code = code * 16 + d;
                }
                if (!ok) {
                    key += "\\u";
                    break;
                }
                i += 4;
                if (code < 0x80) {
                    key += static_cast<char>(code);
                } else {
                    static const char* hex = "0123456789abcdef";
                    key += "\\u";
                    for (int shift = 12; shift >= 0; shift -= 4) key += hex[(code >> shift) & 0xF];
                }
                break;
            }
            default: key += e; break;  // \" \\ \/
        }
    }
    return key;
}

std::string Printable(std::string_view text) { return ContentError::OneLine(std::string(text)); }

class Scanner {
public:
    Scanner(std::string_view text, int maxDepth) : _text(text), _maxDepth(maxDepth) {}

    // Scans up to `stop`; a fault ends the scan early.
    std::optional<JsonTextCheck::Fault> Run(std::size_t stop) {
        std::size_t end = std::min(stop, _text.size());
        std::size_t i = 0;
        while (i < end) {
            char c = _text[i];
            switch (c) {
                case '\n':
                    ++_line;
                    ++i;
                    break;
                case '"': {
                    // The closing quote is sought to the end of the text, not to `end`, so a
                    // string that straddles the stop offset is read whole and At can name a key it
                    // points into.
                    std::size_t close = i + 1;
                    while (close < _text.size() && _text[close] != '"') {
                        if (_text[close] == '\\') ++close;
                        else if (_text[close] == '\n') ++_line;
                        ++close;
                    }
                    if (close >= _text.size()) return std::nullopt;  // unterminated: the library says so
                    if (!_stack.empty() && !_stack.back().array && _stack.back().expectKey) {
                        Frame& top = _stack.back();
                        top.key = DecodeKey(_text.substr(i + 1, close - i - 1));
                        top.expectKey = false;
                        // The key is already stored in the frame, so the fault's path ends with
                        // the repeated key itself.
                        if (!top.keys.insert(top.key).second)
                            return Fault("the key \"" + Printable(top.key) + "\" is given twice in one object");
                    }
                    i = close + 1;
                    break;
                }
                case '{':
                case '[': {
                    // Tested before the push: with a limit of 2, the third bracket of [[[ is the
                    // fault.
                    if (static_cast<int>(_stack.size()) >= _maxDepth)
                        return Fault("lists and objects nest more than " + std::to_string(_maxDepth) + " deep");
                    Frame frame;
                    frame.array = c == '[';
                    frame.expectKey = !frame.array;
                    _stack.push_back(std::move(frame));
                    ++i;
                    break;
                }
                case '}':
                case ']':
                    // The kind of bracket is not compared with the frame; the test keeps a stray
                    // closer from popping an empty stack.
                    if (!_stack.empty()) _stack.pop_back();
                    ++i;
                    break;
                case ',':
                    if (!_stack.empty()) {
                        if (_stack.back().array) ++_stack.back().index;
                        else _stack.back().expectKey = true;
                    }
                    ++i;
                    break;
                default:
                    if (c == '-' || (c >= '0' && c <= '9')) {
                        std::size_t start = i;
                        while (i < _text.size() && (std::string_view("0123456789+-.eE").find(_text[i]) !=
                                                    std::string_view::npos))
                            ++i;
                        // Copied because strtod needs a terminated string, which a view into the
                        // text is not. It gives infinity for 1e999.
                        std::string number(_text.substr(start, i - start));
                        double value = std::strtod(number.c_str(), nullptr);
                        if (std::isinf(value))
                            return Fault("the number " + (number.size() > 24 ? number.substr(0, 21) + "..." : number) +
                                         " is beyond the range of a number");
                    } else {
                        ++i;
                    }
                    break;
            }
        }
        return std::nullopt;
    }

    // Takes line and path from the scan's state at the moment of the call, so it serves a fault
    // during Run as well as At once Run has stopped.
    JsonTextCheck::Fault Fault(std::string message) const {
        return JsonTextCheck::Fault{_line, FieldPath(), std::move(message)};
    }

private:
    std::string FieldPath() const {
        std::string path;
        for (const Frame& f : _stack) {
            if (f.array) {
                path += "[" + std::to_string(f.index) + "]";
            } else {
                // No key has been read in this object yet, so the path ends at the object itself.
                // After a comma the previous key stands until the next one is read.
                if (f.key.empty() && f.expectKey) break;
                if (!path.empty()) path += '.';
                path += Printable(f.key);
            }
        }
        return path;
    }

    std::string_view _text;
    int _maxDepth;
    int _line = 1;
    std::vector<Frame> _stack;
};

}  // namespace

std::optional<JsonTextCheck::Fault> JsonTextCheck::Find(std::string_view text, int maxDepth) {
    return Scanner(text, maxDepth).Run(text.size());
}

JsonTextCheck::Fault JsonTextCheck::At(std::string_view text, std::size_t offset) {
    // The limit only guards the scan's own memory here: the text already passed Find.
    Scanner scanner(text, kMaxDepth);
    scanner.Run(offset);
    return scanner.Fault("");
}

JsonTextCheck::Fault JsonTextCheck::SyntaxFault(std::string_view text, std::size_t byte, const std::string& what) {
    auto at = what.find("parse error");
    std::string detail = at == std::string::npos ? what : what.substr(at);
    // Turns the 1-based byte into an offset. 0 stays 0, since subtracting from an unsigned zero
    // would wrap and scan the entire text.
    Fault fault = At(text, byte == 0 ? 0 : byte - 1);
    if (!fault.field.empty()) {
        // The field goes in before the first ": ", between the position and the explanation;
        // without a colon it is added at the end.
        auto colon = detail.find(": ");
        std::string field = FieldText(fault.field);
        detail = colon == std::string::npos ? detail + "," + field
                                            : detail.substr(0, colon) + "," + field + detail.substr(colon);
    }
    fault.message = "not valid JSON: " + Printable(detail);
    return fault;
}

std::string JsonTextCheck::FieldText(const std::string& field) {
    if (field.empty()) return "";
    // A path 1,000 steps deep says no more than its first steps.
    std::string shown = field.size() > 80 ? field.substr(0, 77) + "..." : field;
    return " field '" + shown + "'";
}

std::string JsonTextCheck::Describe(const std::string& file, const Fault& fault) {
    std::string where = file + ": line " + std::to_string(fault.line);
    std::string field = FieldText(fault.field);
    if (!field.empty()) where += "," + field;
    return where + ": " + fault.message;
}

}  // namespace engine
