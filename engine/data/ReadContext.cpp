/*
 * Keeps the file, object, component and nested field names a reader is at, and turns them into the
 * text of a thrown ContentError. PushField and PushIndex add a step and PopField drops the last
 * one, so each push needs its pop, which FieldScope gives. Fail reads the steps at the moment of
 * the throw, before any scope unwinds.
 */
#include "engine/data/ReadContext.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

ReadContext::ReadContext(std::string file, const ComponentRegistry& registry)
    : _file(std::move(file)), _registry(registry) {}

ReadContext::~ReadContext() = default;

void ReadContext::PushField(std::string_view name) { _fields.emplace_back(name); }

// An index of 2 is stored as "[2]"; FieldPath goes by the leading bracket to leave out the dot.
void ReadContext::PushIndex(std::size_t index) {
    std::string step(1, '[');
    step += std::to_string(index);
    step += ']';
    _fields.push_back(std::move(step));
}

void ReadContext::PopField() {
    if (!_fields.empty()) _fields.pop_back();
}

std::string ReadContext::FieldPath() const {
    std::string path;
    for (const auto& f : _fields) {
        if (!path.empty() && f.front() != '[') path += '.';
        path += f;
    }
    return path;
}

// Parts that are empty are left out, so file a.json with object Canvas and field size reads
// "a.json: object 'Canvas', field 'size'", and with nothing set only the file name remains.
std::string ReadContext::Location() const {
    std::string where = _file;
    std::string parts;
    auto add = [&](const char* what, const std::string& value) {
        if (value.empty()) return;
        parts += parts.empty() ? " " : ", ";
        parts += std::string(what) + " '" + value + "'";
    };
    add("object", _objectPath);
    add("component", _component);
    add("field", FieldPath());
    return where + (parts.empty() ? "" : ":" + parts);
}

void ReadContext::Fail(std::string_view message) const {
    throw ContentError(_file, _objectPath, FieldPath(), Location() + ": " + std::string(message));
}

const EnumNameTable& ReadContext::EnumTable(std::type_index type) {
    const EnumNameTable* table = _registry.FindEnum(type);
    if (!table) Fail("the enum type " + NameOf(type) + " has no registered value names");
    return *table;
}

std::string ReadContext::NameOf(std::type_index type) const { return DataTypeName(type, _registry); }

std::string DataTypeName(std::type_index type, const ComponentRegistry& registry) {
    if (type == typeid(Template)) return "template";
    if (type == typeid(SceneFile)) return "scene file";
    std::string name = registry.NameOf(type);
    if (!name.empty()) return name;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. The returned string copies
    // the text before the pointer frees it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace engine
