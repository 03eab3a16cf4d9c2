/*
 * Stores the type descriptions built by the header's templates and finds them again by data name
 * or C++ type. Components, records and asset kinds all pass through ClaimName before they are
 * stored, so a name or type belongs to one entry across the three lists; enums sit in their own
 * table and claim no name. The entries are held by unique_ptr, so pointers from the Find methods
 * survive later registrations and last as long as the registry. A single file-level pointer marks
 * the installed registry.
 */
#include "engine/data/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

namespace {
const ComponentRegistry* g_installed = nullptr;
}

ComponentRegistry::ComponentRegistry() = default;

ComponentRegistry::~ComponentRegistry() {
    // Destroying a registry that is not the installed one leaves the installed pointer alone.
    if (g_installed == this) g_installed = nullptr;
}

// Every check comes before the first insertion, so a refused claim changes neither map.
void ComponentRegistry::ClaimName(const std::string& name, std::type_index type) {
    if (name.empty()) throw std::logic_error("a registered type needs a name");
    if (_names.count(name)) throw std::logic_error("the data name '" + name + "' is registered twice");
    if (_typeNames.count(type))
        throw std::logic_error("'" + name + "' names a type already registered as '" + _typeNames.at(type) +
                               "'");
    _names.emplace(name, type);
    _typeNames.emplace(type, name);
}

void ComponentRegistry::AddComponentType(ComponentType type) {
    // The claim has to precede the move below, which takes the name out of `type`; a throw here
    // also leaves the list as it was.
    ClaimName(type.name, type.type);
    _components.push_back(std::make_unique<ComponentType>(std::move(type)));
}

void ComponentRegistry::AddRecordType(RecordType type) {
    ClaimName(type.name, type.type);
    _records.push_back(std::make_unique<RecordType>(std::move(type)));
}

void ComponentRegistry::AddAssetKindEntry(AssetKind kind) {
    ClaimName(kind.name, kind.type);
    _assetKinds.push_back(std::make_unique<AssetKind>(std::move(kind)));
}

// Only repeated names are refused; two names may stand for the same value.
void ComponentRegistry::AddEnumTable(std::type_index type, EnumNameTable table) {
    if (_enums.count(type)) throw std::logic_error("an enum type is registered twice");
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (table[i].first == table[j].first)
                throw std::logic_error("the enum value name '" + table[i].first + "' is listed twice");
    _enums.emplace(type, std::move(table));
}

const ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
    for (auto& c : _components)
        if (c->name == name) return c.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::FindComponent(std::type_index type) const {
    for (auto& c : _components)
        if (c->type == type) return c.get();
    return nullptr;
}

const RecordType* ComponentRegistry::FindRecord(std::string_view name) const {
    for (auto& r : _records)
        if (r->name == name) return r.get();
    return nullptr;
}

const RecordType* ComponentRegistry::FindRecord(std::type_index type) const {
    for (auto& r : _records)
        if (r->type == type) return r.get();
    return nullptr;
}

const AssetKind* ComponentRegistry::FindAssetKind(std::type_index type) const {
    for (auto& k : _assetKinds)
        if (k->type == type) return k.get();
    return nullptr;
}

const EnumNameTable* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = _enums.find(type);
    // The address stays good while more enums are added, because unordered_map does not move its
    // elements when it rehashes.
    return it == _enums.end() ? nullptr : &it->second;
}

// An enum type gives an empty string even when registered, since AddEnumTable records no name for
// it.
std::string ComponentRegistry::NameOf(std::type_index type) const {
    auto it = _typeNames.find(type);
    return it == _typeNames.end() ? std::string() : it->second;
}

// The pointers are borrowed from the registry and come in registration order.
std::vector<const ComponentType*> ComponentRegistry::Components() const {
    std::vector<const ComponentType*> out;
    for (auto& c : _components) out.push_back(c.get());
    return out;
}

std::vector<const RecordType*> ComponentRegistry::Records() const {
    std::vector<const RecordType*> out;
    for (auto& r : _records) out.push_back(r.get());
    return out;
}

void ComponentRegistry::Install(const ComponentRegistry* registry) { g_installed = registry; }

const ComponentRegistry* ComponentRegistry::Installed() { return g_installed; }

}  // namespace engine
