#pragma once
// A read-only view of one value in a parsed data file. It keeps the JSON library out of the headers game
// code includes. A view lives as long as the document it came from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataValue {
public:
    DataValue() = default;
    // `node` is a JSON node of the loader's own documents.
    explicit DataValue(const void* node) : _node(node) {}

    // Absent: the key was not in the file (as opposed to an explicit null).
    bool IsAbsent() const { return _node == nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    // A number without a fractional part (3 and 3.0 both count).
    bool IsInteger() const;
    // A number written without a fraction or exponent (3, not 3.0), for readers that tell them apart.
    bool IsIntegerLiteral() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    double AsNumber() const;
    std::int64_t AsInteger() const;
    const std::string& AsString() const;

    // Arrays and objects; 0 for anything else.
    std::size_t Size() const;
    DataValue operator[](std::size_t index) const;
    // An object's member, or an absent value.
    DataValue Find(std::string_view key) const;
    // An object's keys in file order.
    std::vector<std::string> Keys() const;

    // Short text for error messages: "the number 3.5", "the text \"abc\"", "a list".
    std::string Describe() const;
    // The whole value as data-file text ("[1,2]", "\"abc\""); empty when absent.
    std::string ToText() const;

    // Stable while the document lives; loaders key per-value results on it.
    const void* Identity() const { return _node; }

private:
    const void* _node = nullptr;
};

}  // namespace engine
