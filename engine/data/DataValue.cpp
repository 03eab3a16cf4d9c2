/*
 * Answers questions about a value by casting its untyped node pointer back to the JSON library's
 * type, and parses text into the tree those pointers refer to. A getter asked for the wrong type
 * gives a neutral result (false, 0, empty text or an absent view), so lookups can be chained and
 * the type checked at the end. Parsing is strict instead: a fault in the text leaves as a
 * ContentError.
 */
#include "engine/data/DataValue.h"

#include "engine/data/ContentError.h"
#include "engine/data/JsonTextCheck.h"
#include "engine/data/internal/JsonDocument.h"

#include <cmath>

namespace engine {

namespace {

const Json& J(const void* node) { return *static_cast<const Json*>(node); }

// The dots count towards max: with max 48, a text of 60 keeps its first 45 characters.
std::string Clip(std::string text, std::size_t max) {
    if (text.size() > max) text = text.substr(0, max - 3) + "...";
    return text;
}

}  // namespace

bool DataValue::IsNull() const { return _node && J(_node).is_null(); }
bool DataValue::IsBool() const { return _node && J(_node).is_boolean(); }
bool DataValue::IsNumber() const { return _node && J(_node).is_number(); }
bool DataValue::IsString() const { return _node && J(_node).is_string(); }
bool DataValue::IsArray() const { return _node && J(_node).is_array(); }
bool DataValue::IsObject() const { return _node && J(_node).is_object(); }

bool DataValue::IsInteger() const {
    if (!_node) return false;
    const Json& j = J(_node);
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    // Literals such as 3.0 and 3e2 are stored as floats, so the value itself is tested: 3e2
    // passes, 3.5 fails.
    double d = j.get<double>();
    // Beyond 2^63 a double no longer converts to int64 safely.
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18;
}

bool DataValue::IsIntegerLiteral() const { return _node && J(_node).is_number_integer(); }

bool DataValue::AsBool() const { return IsBool() && J(_node).get<bool>(); }

double DataValue::AsNumber() const { return IsNumber() ? J(_node).get<double>() : 0.0; }

std::int64_t DataValue::AsInteger() const {
    if (!IsInteger()) return 0;
    const Json& j = J(_node);
    // Non-negative literals are stored as unsigned and can exceed INT64_MAX; those are clamped, as
    // a plain cast would turn them negative.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<std::int64_t>();
    // IsInteger has already kept the magnitude below 9.2e18, so this cast stays in range.
    return static_cast<std::int64_t>(j.get<double>());
}

const std::string& DataValue::AsString() const {
    // Static, so a reference can be returned even when there is no text to refer to.
    static const std::string empty;
    return IsString() ? J(_node).get_ref<const std::string&>() : empty;
}

std::size_t DataValue::Size() const {
    if (!_node) return 0;
    const Json& j = J(_node);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

DataValue DataValue::operator[](std::size_t index) const {
    // The library does not check an index on a const array, so the bound is tested first.
    if (!IsArray() || index >= J(_node).size()) return DataValue();
    return DataValue(&J(_node)[index]);
}

DataValue DataValue::Find(std::string_view key) const {
    if (!IsObject()) return DataValue();
    const Json& j = J(_node);
    auto it = j.find(std::string(key));
    return it == j.end() ? DataValue() : DataValue(&*it);
}

std::vector<std::string> DataValue::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    for (auto it = J(_node).begin(); it != J(_node).end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string DataValue::Describe() const {
    if (!_node) return "nothing";
    const Json& j = J(_node);
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + j.dump();
        case Json::value_t::string:
            return "the text " + Clip(j.dump(), 48);
        case Json::value_t::array:
            return "a list of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

std::string DataValue::ToText() const { return _node ? J(_node).dump() : std::string(); }

// Fills into.root or throws; into.file must be set beforehand, since the errors carry it.
void JsonDocument::Parse(const std::string& text, JsonDocument& into) {
    // Depth, range and repeated keys first: the library aborts on the range and the ordered map's copies
    // recurse as deep as the file nests.
    if (auto fault = JsonTextCheck::Find(text)) {
        throw ContentError(into.file, "", fault->field, JsonTextCheck::Describe(into.file, *fault));
    }
    // parse_error derives from exception, so its handler has to come first or the byte position
    // would be lost.
    try {
        into.root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        JsonTextCheck::Fault fault = JsonTextCheck::SyntaxFault(text, e.byte, e.what());
        throw ContentError(into.file, "", fault.field, into.file + ": " + fault.message);
    } catch (const Json::exception& e) {
        throw ContentError(into.file, "", "", into.file + ": not valid JSON: " + e.what());
    }
}

}  // namespace engine
