#pragma once
// What field readers need while they read one data file: where they are (for error messages naming the
// file, object path and field), how to resolve references, and the registry's enum tables.
// Loaders derive from it: one kind checks a file against its own description when it is loaded, one
// builds live objects, one reads data records.

#include "engine/data/AssetHandle.h"
#include "engine/data/DataValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class ComponentRegistry;
class GameObject;
struct ComponentType;

// The component kind a reference field wants, told both ways the loaders need it.
struct ComponentQuery {
    std::type_index type;  // for messages
    bool (*acceptsType)(
        const ComponentType& type);          // when checking a file: would a component of this type do?
    bool acceptsTransform;                   // every object's first component is its Transform
    Component* (*find)(GameObject& object);  // when building: the object's first fitting component
};

class ReadContext {
public:
    ReadContext(std::string file, const ComponentRegistry& registry);
    virtual ~ReadContext();
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const std::string& File() const { return _file; }
    const ComponentRegistry& Registry() const { return _registry; }

    void SetObjectPath(std::string path) { _objectPath = std::move(path); }
    const std::string& ObjectPath() const { return _objectPath; }
    void SetComponent(std::string name) { _component = std::move(name); }
    // Field names nest: "skins", "[2]", "UnlockLevel" read as "skins[2].UnlockLevel".
    void PushField(std::string_view name);
    void PushIndex(std::size_t index);
    void PopField();
    void ClearFields() { _fields.clear(); }
    std::string FieldPath() const;

    // Throws a ContentError naming the current location.
    [[noreturn]] void Fail(std::string_view message) const;
    std::string Location() const;

    // `path` names an object of the same file. Checking a file returns nullptr once the path is known
    // to resolve; building returns the new object. A path that does not resolve fails.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    virtual Component* ResolveComponent(const std::string& path, const ComponentQuery& query) = 0;
    // `at` is the value that named the asset.
    virtual AssetHandle ResolveAsset(std::type_index type, const std::string& path, const DataValue& at) = 0;

    // The (name, value) table the registry holds for an enum type; fails when none is registered.
    const std::vector<std::pair<std::string, std::int64_t>>& EnumTable(std::type_index type);
    // The registered name of a type, else its C++ name.
    std::string NameOf(std::type_index type) const;

private:
    std::string _file;
    const ComponentRegistry& _registry;
    std::string _objectPath;
    std::string _component;
    std::vector<std::string> _fields;
};

// A type's registered data name, else a readable C++ name ("template" and "scene file" for those).
std::string DataTypeName(std::type_index type, const ComponentRegistry& registry);

// Pushes a field name for one scope.
class FieldScope {
public:
    FieldScope(ReadContext& ctx, std::string_view name) : _ctx(ctx) { _ctx.PushField(name); }
    FieldScope(ReadContext& ctx, std::size_t index) : _ctx(ctx) { _ctx.PushIndex(index); }
    ~FieldScope() { _ctx.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& _ctx;
};

}  // namespace engine
