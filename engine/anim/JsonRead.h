#pragma once
// Small readers shared by the animation data files; every failure names the field it is about.

#include "engine/anim/AnimationClip.h"
#include "engine/data/ContentError.h"
#include "engine/data/JsonTextCheck.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::animjson {

using nlohmann::json;


// A type of its own lets ParseDocument return these messages unchanged, since they already carry
// their location, while library exceptions get the source name put in front.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& where, const std::string& what) {
    throw LoadError(ContentError::OneLine(where + ": " + what));
}

inline float Number(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    // Through double: a value beyond a float's range must not reach the conversion.
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 3.4e38) Fail(where, "expected a finite number");
    return static_cast<float>(v);
}

inline Vector3 Vec(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]"), Number(j[2], where + "[2]")};
}

// The result refers into `obj`, so it is valid only as long as that document is.
inline const json& Member(const json& obj, const char* key, const std::string& where) {
    if (!obj.is_object() || !obj.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    return obj.at(key);
}

inline std::string Text(const json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get<std::string>();
}

template <typename T, typename F>
std::vector<Keyframe<T>> Keys(const json& j, const std::string& where, F value) {
    if (!j.is_array()) Fail(where, "expected a list of [time, value]");
    std::vector<Keyframe<T>> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!j[i].is_array() || j[i].size() != 2) Fail(at, "expected [time, value]");
        float t = Number(j[i][0], at + "[0]");
        // Equal times are allowed: 0, 0.3, 0.3 passes, but 0.2 after 0.3 fails.
        if (!keys.empty() && t < keys.back().time) Fail(at, "key times must not decrease");
        keys.push_back({t, value(j[i][1], at + "[1]")});
    }
    return keys;
}

// Parses `text` and builds from it with `build(root)`; every fault comes back as the result's error, named
// after `source`. R is a {pointer, error} result type.
template <typename R, typename F>
R ParseDocument(const std::string& text, const std::string& source, F build) {
    if (auto fault = JsonTextCheck::Find(text)) return {nullptr, JsonTextCheck::Describe(source, *fault)};
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return {nullptr, source + ": not valid JSON"};
    try {
        return {build(root), ""};
    } catch (const LoadError& e) {
        return {nullptr, e.what()};
    } catch (const json::exception& e) {
        return {nullptr, source + ": " + e.what()};
    } catch (const std::exception& e) {
        return {nullptr, source + ": " + e.what()};
    }
}

// Reads a whole file and hands it to `parse(text, name)`.
template <typename R, typename F>
R LoadDocument(const std::filesystem::path& file, F parse) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, file.string() + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

}  // namespace engine::animjson
