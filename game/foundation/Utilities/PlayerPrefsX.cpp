/*
 * Turns each collection into one text under one preference key and back. Setters build the text
 * and hand it to Store, the one place that writes or deletes a key. Getters ask for the key first,
 * then split the text and parse it piece by piece; one bad piece gives up the whole value rather
 * than returning part of it. String arrays have nothing to parse, so their pieces come back as
 * stored. Nothing is cached: each call goes to the preference store.
 */
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Vantora {

namespace {

constexpr char kSeparator = '|';
constexpr char kDefaultStringSeparator = '\n';

// Keeps empty pieces and always returns at least one: "" gives {""} and "1,2," gives {"1", "2",
// ""}. The 2-D reader relies on both, indexing piece 0 without a check and subtracting the empty
// tail from its counts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Accepts a piece only when the number fills all of it after trimming: " +7 " gives 7, while "7x",
// "" and a value too large for int give nullopt.
std::optional<int> ParseInt(const std::string& piece) {
    std::string t = Trim(piece);
    const char* begin = t.data();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (!t.empty() && t[0] == '+') ++begin;
    int value = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& piece) {
    std::string t = Trim(piece);
    const char* begin = t.data();
    if (!t.empty() && t[0] == '+') ++begin;
    float value = 0;
    // from_chars ignores the locale, so the decimal point is "." on every device, matching what
    // FloatText writes.
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(const std::string& piece) {
    std::string t = Trim(piece);
    // Lower-casing lets the stored "True" match. The unsigned char parameter matters because
    // tolower is undefined for negative char values.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

std::string IntText(int v) { return std::to_string(v); }

std::string FloatText(float v) {
    // Far more room than the shortest text of a float can need, so the error code is not looked
    // at.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);  // shortest text that reads back exactly
    return std::string(buffer, end);
}

template <typename T, typename F>
std::string Join(const std::vector<T>& values, char separator, F text) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += text(values[i]);
    }
    return out;
}

// An empty collection is stored as no key at all, so a later read gives the caller's default. The
// flag is separate from the text because {""} also joins to an empty text but must be kept. The
// result is false both after a delete and after a failed write; only the failure is logged.
bool Store(const std::string& key, bool empty, const std::string& text) {
    if (empty) {
        engine::Prefs::DeleteKey(key);
        return false;
    }
    if (!engine::Prefs::SetString(key, text)) {
        engine::Log::Error("PlayerPrefsX: could not store \"{}\"", key);
        return false;
    }
    return true;
}

void LogMalformed(const std::string& key, const std::string& kind, const std::string& piece) {
    engine::Log::Warning("PlayerPrefsX: stored \"{}\" is not a valid {} (bad piece \"{}\"); using the default", key,
                         kind, piece);
}

// Parses every "|"-piece with `parse`; nullopt when any piece fails.
template <typename T, typename P>
std::optional<std::vector<T>> ParseArray(const std::string& key, const std::string& kind, char separator, P parse) {
    std::vector<T> out;
    // An existing key with an empty text still yields one empty piece, which the number and bool
    // parsers reject.
    for (const std::string& piece : Split(engine::Prefs::GetString(key), separator)) {
        auto value = parse(piece);
        if (!value) {
            LogMalformed(key, kind, piece);
            return std::nullopt;
        }
        out.push_back(*value);
    }
    return out;
}

// Without a default the fallback is empty; with one it is that value repeated, and a negative size
// counts as 0. A missing key returns the fallback silently, a malformed text after a warning. The
// default size does not limit or pad an array that was read: three stored values stay three.
template <typename T, typename P>
std::vector<T> GetArray(const std::string& key, const std::string& kind, P parse, std::optional<T> def, int size) {
    std::vector<T> fallback;
    if (def) fallback.assign(std::max(0, size), *def);
    if (!engine::Prefs::HasKey(key)) return fallback;
    auto parsed = ParseArray<T>(key, kind, kSeparator, parse);
    return parsed ? *parsed : fallback;
}

}  // namespace

bool PlayerPrefsX::SetIntArray(const std::string& key, const std::vector<int>& values) {
    return Store(key, values.empty(), Join(values, kSeparator, IntText));
}
std::vector<int> PlayerPrefsX::GetIntArray(const std::string& key) {
    return GetArray<int>(key, "int array", ParseInt, std::nullopt, 0);
}
std::vector<int> PlayerPrefsX::GetIntArray(const std::string& key, int defaultValue, int defaultSize) {
    return GetArray<int>(key, "int array", ParseInt, defaultValue, defaultSize);
}

bool PlayerPrefsX::SetFloatArray(const std::string& key, const std::vector<float>& values) {
    return Store(key, values.empty(), Join(values, kSeparator, FloatText));
}
std::vector<float> PlayerPrefsX::GetFloatArray(const std::string& key) {
    return GetArray<float>(key, "float array", ParseFloat, std::nullopt, 0);
}
std::vector<float> PlayerPrefsX::GetFloatArray(const std::string& key, float defaultValue, int defaultSize) {
    return GetArray<float>(key, "float array", ParseFloat, defaultValue, defaultSize);
}

bool PlayerPrefsX::SetBoolArray(const std::string& key, const std::vector<bool>& values) {
    std::string text;
    // Capitalised words are part of the saved format; {true, false} becomes "True|False".
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "|" : "") + std::string(values[i] ? "True" : "False");
    return Store(key, values.empty(), text);
}
std::vector<bool> PlayerPrefsX::GetBoolArray(const std::string& key) {
    return GetArray<bool>(key, "bool array", ParseBool, std::nullopt, 0);
}
std::vector<bool> PlayerPrefsX::GetBoolArray(const std::string& key, bool defaultValue, int defaultSize) {
    return GetArray<bool>(key, "bool array", ParseBool, defaultValue, defaultSize);
}

bool PlayerPrefsX::SetVector3(const std::string& key, const engine::Vector3& value) {
    return SetFloatArray(key, {value.x, value.y, value.z});
}
engine::Vector3 PlayerPrefsX::GetVector3(const std::string& key) {
    std::vector<float> f = GetFloatArray(key);
    // Covers a missing key and a malformed text too, since both arrive as an empty array.
    // Components past the third are ignored.
    if (f.size() < 3) return {0, 0, 0};
    return {f[0], f[1], f[2]};
}

// Elements are not escaped, so none may contain the separator: with '|', {"a|b"} reads back as two
// elements.
bool PlayerPrefsX::SetStringArray(const std::string& key, char separator, const std::vector<std::string>& values) {
    return Store(key, values.empty(), Join(values, separator, [](const std::string& s) { return s; }));
}
bool PlayerPrefsX::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
    return SetStringArray(key, kDefaultStringSeparator, values);
}
// The separator is not stored, so it must be the one the array was written with.
std::vector<std::string> PlayerPrefsX::GetStringArray(const std::string& key, char separator) {
    if (!engine::Prefs::HasKey(key)) return {};
    return Split(engine::Prefs::GetString(key), separator);
}
std::vector<std::string> PlayerPrefsX::GetStringArray(const std::string& key) {
    return GetStringArray(key, kDefaultStringSeparator);
}
std::vector<std::string> PlayerPrefsX::GetStringArray(const std::string& key, char separator,
                                                      const std::string& defaultValue, int defaultSize) {
    // The default stands in for a missing key only; a stored empty text reads as one empty string.
    if (!engine::Prefs::HasKey(key)) return std::vector<std::string>(std::max(0, defaultSize), defaultValue);
    return Split(engine::Prefs::GetString(key), separator);
}
std::vector<std::string> PlayerPrefsX::GetStringArray(const std::string& key, const std::string& defaultValue,
                                                      int defaultSize) {
    return GetStringArray(key, kDefaultStringSeparator, defaultValue, defaultSize);
}

bool PlayerPrefsX::Set2DIntArray(const std::string& key, const std::vector<std::vector<int>>& values) {
    std::string text;
    for (const auto& row : values) {
        // Each cell and each row is closed by its mark, the last one included, so {{1, 2}, {3, 4}}
        // becomes "1,2,|3,4,|". The reader's counts depend on those closing marks.
        for (int v : row) text += IntText(v) + ",";
        text += "|";
    }
    return Store(key, values.empty(), text);
}

std::vector<std::vector<int>> PlayerPrefsX::Get2DIntArray(const std::string& key) {
    // Zero rows make the fallback an empty grid.
    return Get2DIntArray(key, 0, 0, 0);
}

std::vector<std::vector<int>> PlayerPrefsX::Get2DIntArray(const std::string& key, int defaultValue, int defaultRows,
                                                          int defaultColumns) {
    std::vector<std::vector<int>> fallback(std::max(0, defaultRows),
                                           std::vector<int>(std::max(0, defaultColumns), defaultValue));
    if (!engine::Prefs::HasKey(key)) return fallback;
    std::vector<std::string> rowPieces = Split(engine::Prefs::GetString(key), '|');
    size_t rows = rowPieces.size() - 1;  // the text ends with "|"
    // The first row sets the width for all: "1,2," splits into three pieces, so two columns. For
    // "||" this gives two rows of no columns, just as written.
    size_t columns = Split(rowPieces[0], ',').size() - 1;
    std::vector<std::vector<int>> out(rows, std::vector<int>(columns));
    for (size_t i = 0; i < rows; ++i) {
        std::vector<std::string> cells = Split(rowPieces[i], ',');
        if (cells.size() < columns) {
            LogMalformed(key, "2-D int array", rowPieces[i]);
            return fallback;
        }
        // A row one cell short passes the size check because of its empty tail, then fails here:
        // "3," against two columns gives "3" and "", and "" is not an int.
        for (size_t j = 0; j < columns; ++j) {
            auto v = ParseInt(cells[j]);
            if (!v) {
                LogMalformed(key, "2-D int array", cells[j]);
                return fallback;
            }
            out[i][j] = *v;
        }
    }
    return out;
}

namespace {
// Works on any sequence of int-keyed pairs; valueText turns the second half into text. Commas and
// bars are not escaped, so string values must contain neither.
template <typename D, typename V>
bool SetDictionary(const std::string& key, const D& values, V valueText) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "|" : "") + IntText(values[i].first) + "," + valueText(values[i].second);
    return Store(key, values.empty(), text);
}

template <typename D, typename P>
D GetDictionary(const std::string& key, const std::string& kind, P parseValue) {
    D out;
    if (!engine::Prefs::HasKey(key)) return out;
    for (const std::string& piece : Split(engine::Prefs::GetString(key), '|')) {
        std::vector<std::string> parts = Split(piece, ',');
        // A piece without a comma is skipped without a warning, so an empty text reads as an empty
        // dictionary.
        if (parts.size() < 2) continue;
        auto k = ParseInt(parts[0]);
        auto v = parseValue(parts[1]);
        // Here a bad number drops the entries already read as well, and the caller gets an empty
        // dictionary.
        if (!k || !v) {
            LogMalformed(key, kind, piece);
            return {};
        }
        // A repeated key keeps its first position and takes the last value: "1,5|2,7|1,9" gives 1
        // -> 9, then 2 -> 7. The linear search keeps insertion order without a second index.
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == *k; });
        if (same != out.end())
            same->second = *v;
        else
            out.emplace_back(*k, *v);
    }
    return out;
}
}  // namespace

bool PlayerPrefsX::SetIntDictionary(const std::string& key, const IntDictionary& values) {
    return SetDictionary(key, values, IntText);
}
PlayerPrefsX::IntDictionary PlayerPrefsX::GetIntDictionary(const std::string& key) {
    return GetDictionary<IntDictionary>(key, "int dictionary", ParseInt);
}
bool PlayerPrefsX::SetStringDictionary(const std::string& key, const StringDictionary& values) {
    return SetDictionary(key, values, [](const std::string& s) { return s; });
}
PlayerPrefsX::StringDictionary PlayerPrefsX::GetStringDictionary(const std::string& key) {
    // Any text is a valid value, so only a bad key can make a string dictionary malformed.
    return GetDictionary<StringDictionary>(key, "string dictionary",
                                           [](const std::string& s) { return std::optional<std::string>(s); });
}

}  // namespace Vantora
