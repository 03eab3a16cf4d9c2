/*
 * Keeps one process-wide table of callable operations, from a name to one entry per owner type,
 * behind a mutex. Add fills it; the Find functions pick an entry for a live target, a component
 * type or a game object, and the name lists serve messages.
 */
#include "engine/data/Operations.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// Operations are never removed, so pointers handed out stay valid; a re-registration replaces the
// entry's contents in place.
struct Table {
    std::mutex mutex;
    // Each entry is allocated on its own, so its address survives growth of the vector and
    // rehashing of the map.
    std::unordered_map<std::string, std::vector<std::unique_ptr<Operation>>> byName;
};

Table& TheTable() {
    static Table* table = [] {
        auto* t = new Table();  // never destroyed: components may be registered and looked up at exit
        // Uses Make and not Register, because Register would call back into TheTable while its
        // static is still being initialized.
        t->byName["SetActive"].push_back(
            std::make_unique<Operation>(Operations::Make<GameObject>("SetActive", &GameObject::SetActive)));
        return t;
    }();
    return *table;
}

}  // namespace

const char* DescribeParameter(OperationParameter parameter) {
    switch (parameter) {
    case OperationParameter::None: return "nothing";
    case OperationParameter::Object: return "an object";
    case OperationParameter::Int: return "a whole number";
    case OperationParameter::Float: return "a number";
    case OperationParameter::String: return "text";
    case OperationParameter::Bool: return "true or false";
    }
    return "?";
}

void Operations::Add(Operation op) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto& entries = t.byName[op.name];
    // One entry per owner: the same name for another type is added beside the existing ones.
    for (auto& e : entries)
        if (e->owner == op.owner) {
            *e = std::move(op);
            return;
        }
    entries.push_back(std::make_unique<Operation>(std::move(op)));
}

const Operation* Operations::Find(const Object& target, std::string_view name) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return nullptr;
    std::type_index own = typeid(target);
    // An exact type match goes first. If Enemy and then its subclass Boss register "Hit", a Boss
    // gets its own version although Enemy's entry comes earlier in the list.
    for (auto& e : it->second)
        if (e->owner == own) return e.get();
    for (auto& e : it->second)
        if (e->accepts(target)) return e.get();
    return nullptr;
}

const Operation* Operations::Find(const ComponentType& type, std::string_view name) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return nullptr;
    // Keeps the same order as the lookup for live objects, so a check by type picks by the same
    // rule.
    for (auto& e : it->second)
        if (e->owner == type.type) return e.get();
    for (auto& e : it->second)
        if (e->acceptsType(type)) return e.get();
    return nullptr;
}

const Operation* Operations::FindOnGameObject(std::string_view name) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return nullptr;
    // Entries that components registered under this name are passed over.
    for (auto& e : it->second)
        if (e->owner == typeid(GameObject)) return e.get();
    return nullptr;
}

std::vector<std::string> Operations::NamesFor(const ComponentType& type) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (auto& [name, entries] : t.byName)
        if (std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e->acceptsType(type); }))
            names.push_back(name);
    // The map has no useful order, so sorting keeps messages stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Operations::GameObjectNames() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (auto& [name, entries] : t.byName)
        if (std::any_of(entries.begin(), entries.end(), [](auto& e) { return e->owner == typeid(GameObject); }))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
