#pragma once
// Reads the animation data files (controllers, timelines, body meshes) by hand over DataValue, so their
// faults read like every other content error: "anim/Hero.json: field 'layers[0].states[2].clip': ...".

#include "engine/anim/AnimationClip.h"
#include "engine/data/AssetFileContext.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimFileReader {
public:
    // Parses `text`; a syntax error throws ContentError naming `file`. `kind` names the file in messages.
    AnimFileReader(const std::string& text, const std::string& file, std::string kind);

    DataValue Root() const { return _ctx.Root(); }
    const std::string& File() const { return _ctx.File(); }

    // The location nests like the file: fields by name, list elements by index.
    void Push(const char* key) { _ctx.PushField(key); }
    void Push(const std::string& key) { _ctx.PushField(key); }
    void Push(std::size_t index) { _ctx.PushIndex(index); }
    void Pop() { _ctx.PopField(); }

    // Throws a ContentError naming the file and the current field.
    [[noreturn]] void Fail(const std::string& message) const { _ctx.Fail(message); }
    // Fails at the current location unless `object` writes `key`.
    DataValue Member(const DataValue& object, const char* key) const;

    // Each reads the value at the current location.
    float Number(const DataValue& value) const;
    Vector3 Vec(const DataValue& value);
    std::string Text(const DataValue& value) const;
    Quaternion Euler(const DataValue& value) { return Quaternion::Euler(Vec(value)); }
    // [[time, value], ...] with times that never decrease; `read(value)` reads each value.
    template <typename T, typename F>
    std::vector<Keyframe<T>> Keys(const DataValue& list, F read);
    std::vector<Keyframe<Vector3>> VectorKeys(const DataValue& list) {
        return Keys<Vector3>(list, [&](const DataValue& v) { return Vec(v); });
    }
    std::vector<Keyframe<Quaternion>> EulerKeys(const DataValue& list) {
        return Keys<Quaternion>(list, [&](const DataValue& v) { return Euler(v); });
    }

    // `each(element)` at every element of a list; anything else fails with `expected`.
    template <typename F>
    void Each(const DataValue& list, const char* expected, F each) {
        if (!list.IsArray()) Fail(expected);
        for (std::size_t i = 0; i < list.Size(); ++i) At(i, [&] { each(list[i]); });
    }
    // `read(value)` at `object[key]` when the object writes it.
    template <typename F>
    void Optional(const DataValue& object, const char* key, F read) {
        DataValue value = object.Find(key);
        if (!value.IsAbsent()) At(key, [&] { read(value); });
    }

    // Runs `read()` with the location one field, or one list element, deeper.
    template <typename F>
    auto At(const char* key, F read) {
        Scope scope(*this, key);
        return read();
    }
    template <typename F>
    auto At(std::size_t index, F read) {
        Scope scope(*this, index);
        return read();
    }

private:
    class Scope {
    public:
        template <typename K>
        Scope(AnimFileReader& reader, K key) : _reader(reader) { _reader.Push(key); }
        ~Scope() { _reader.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AnimFileReader& _reader;
    };

    AssetFileContext _ctx;
};

// Runs `read(reader)` over `text`; a fault comes back as the result's error. R is a {pointer, error} result.
template <typename R, typename F>
R ReadAnimFile(const std::string& text, const std::string& file, const char* kind, F read) {
    try {
        AnimFileReader reader(text, file, kind);
        return {read(reader), ""};
    } catch (const ContentError& e) {
        return {nullptr, e.what()};
    }
}

// Reads the content file at `file` and hands it to `parse(text, name)`.
template <typename R, typename F>
R LoadAnimFile(const std::filesystem::path& file, F parse) {
    std::string text, error;
    if (!ContentPaths::ReadFile(file, text, error))
        return {nullptr, file.string() + ": cannot be read (" + error + ")"};
    return parse(text, file.string());
}

template <typename T, typename F>
std::vector<Keyframe<T>> AnimFileReader::Keys(const DataValue& list, F read) {
    if (!list.IsArray()) Fail("expected a list of [time, value]");
    std::vector<Keyframe<T>> keys;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        Scope at(*this, i);
        DataValue key = list[i];
        if (!key.IsArray() || key.Size() != 2) Fail("expected [time, value]");
        float t = At(std::size_t{0}, [&] { return Number(key[0]); });
        if (!keys.empty() && t < keys.back().time) Fail("key times must not decrease");
        keys.push_back({t, At(std::size_t{1}, [&] { return read(key[1]); })});
    }
    return keys;
}

}  // namespace engine
