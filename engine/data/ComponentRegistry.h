#pragma once
// The types data files may name: components (by the name scene and template files use), data records,
// enums (by value name) and further asset kinds with their resolvers. The game lists its own in one
// place (game/Registry.cpp); engine types come from RegisterEngineComponents.
//
//     void RegisterGameComponents(engine::ComponentRegistry& r) {
//         r.Add<GameManager>("GameManager");
//         r.AddRecord<AdData>("AdData");
//         r.AddEnum<State>({{"Menu", State::Menu}, {"Game", State::Game}});
//     }
//
// Registering a name or a type twice is a programming error (std::logic_error).

#include "engine/core/GameObject.h"
#include "engine/data/ComponentType.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "engine/data/RecordCheck.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ContentLibrary;

struct RecordType {
    std::string name;
    std::type_index type = typeid(void);
    // An instance with its field defaults applied.
    std::function<std::shared_ptr<void>()> create;
    // Reads `fields` into a record made by `create`, then runs the record's Validate if it has one.
    std::function<void(void* record, const DataValue& fields, ReadContext& ctx)> read;
};

// What a resolver gets: the content path named in a data file, the checked file it names (which may not
// exist; the resolver says so), and the library, to load what the asset itself names.
struct AssetSource {
    std::string path;
    std::filesystem::path file;
    ContentLibrary& library;
};

struct AssetKind {
    std::string name;
    std::type_index type = typeid(void);
    // Throws ContentError for a missing or bad file.
    std::function<std::shared_ptr<void>(const AssetSource&)> load;
};

using EnumNameTable = std::vector<std::pair<std::string, std::int64_t>>;

class ComponentRegistry {
public:
    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    template <typename T>
    void Add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>,
                      "components only (every object has its Transform already)");
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>);
        FieldsOf<T>();  // its Describe registers its operations, which files are checked against
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.callbackMask = CallbackMaskOf<T>();
        t.query = &ComponentQueryOf<T>();
        t.create = [] {
            auto c = std::make_unique<T>();
            FieldsOf<T>().ApplyDefaults(*c);
            return std::unique_ptr<Component>(std::move(c));
        };
        t.read = [](Component& c, const DataValue& fields, ReadContext& ctx) {
            FieldsOf<T>().Read(static_cast<T&>(c), fields, ctx);
        };
        t.check = [](const DataValue& fields, ReadContext& ctx) { FieldsOf<T>().Check(fields, ctx); };
        if constexpr (requires(PlacementCheck& check) { T::CheckPlacement(check); })
            t.checkPlacement = [](PlacementCheck& check) { T::CheckPlacement(check); };
        t.copy = [](const Component& from, Component& to, const CloneMap& map) {
            FieldsOf<T>().Copy(static_cast<const T&>(from), static_cast<T&>(to), map);
        };
        t.throwNullPointer = [] { throw static_cast<T*>(nullptr); };
        AddComponentType(std::move(t));
    }

    template <typename T>
    void AddRecord(const std::string& name) {
        static_assert(!std::is_base_of_v<Object, T>, "records are plain types, not scene objects");
        static_assert(std::is_default_constructible_v<T>);
        RecordType r;
        r.name = name;
        r.type = typeid(T);
        r.create = [] {
            auto record = std::make_shared<T>();
            FieldsOf<T>().ApplyDefaults(*record);
            return std::shared_ptr<void>(std::move(record));
        };
        r.read = [](void* record, const DataValue& fields, ReadContext& ctx) {
            T& t = *static_cast<T*>(record);
            FieldsOf<T>().Read(t, fields, ctx);
            if constexpr (requires(const T& c, RecordCheck& check) { c.Validate(check); }) {
                RecordCheck check(ctx);
                t.Validate(check);
            }
        };
        AddRecordType(std::move(r));
    }

    template <typename E>
    void AddEnum(std::initializer_list<std::pair<const char*, E>> names) {
        static_assert(std::is_enum_v<E>);
        EnumNameTable table;
        for (const auto& [name, value] : names) table.emplace_back(name, static_cast<std::int64_t>(value));
        AddEnumTable(typeid(E), std::move(table));
    }

    template <typename T>
    void AddAssetKind(const std::string& name,
                      std::function<std::shared_ptr<T>(const AssetSource&)> resolver) {
        AssetKind k;
        k.name = name;
        k.type = typeid(T);
        k.load = [resolver = std::move(resolver)](const AssetSource& source) {
            return std::shared_ptr<void>(resolver(source));
        };
        AddAssetKindEntry(std::move(k));
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    const RecordType* FindRecord(std::string_view name) const;
    const RecordType* FindRecord(std::type_index type) const;
    const AssetKind* FindAssetKind(std::type_index type) const;
    const EnumNameTable* FindEnum(std::type_index type) const;
    // The registered name of a component, record or asset type; empty when it has none.
    std::string NameOf(std::type_index type) const;
    std::vector<const ComponentType*> Components() const;
    std::vector<const RecordType*> Records() const;

    // The registry object clones use (Instantiate of a live object); the caller keeps ownership.
    static void Install(const ComponentRegistry* registry);
    static const ComponentRegistry* Installed();

private:
    void AddComponentType(ComponentType type);
    void AddRecordType(RecordType type);
    void AddEnumTable(std::type_index type, EnumNameTable table);
    void AddAssetKindEntry(AssetKind kind);
    void ClaimName(const std::string& name, std::type_index type);

    std::vector<std::unique_ptr<ComponentType>> _components;
    std::vector<std::unique_ptr<RecordType>> _records;
    std::vector<std::unique_ptr<AssetKind>> _assetKinds;
    std::unordered_map<std::string, std::type_index> _names;
    std::unordered_map<std::type_index, std::string> _typeNames;
    std::unordered_map<std::type_index, EnumNameTable> _enums;
};

}  // namespace engine
