/*
 * Searches a described object tree by walking its ObjectEntry nodes through ExpandedChildren and
 * ExpandedComponents, so what templates add is seen beside the file's own entries. The lists are
 * built anew for each lookup, while a returned view holds just a pointer to an entry, which must
 * outlive it.
 */
#include "engine/data/PlacedObject.h"

#include "engine/data/ComponentType.h"
#include "engine/data/ObjectEntry.h"

namespace engine {

const std::string& PlacedObject::Name() const { return _entry->name; }

// Takes one name per step: "Gate/Left" looks for "Gate", then from index 5 for "Left" among Gate's
// children. Of siblings with equal names the first wins, and no other is tried even if the rest of
// the path fails below it. An empty path or a trailing slash looks for a child with an empty name.
std::optional<PlacedObject> PlacedObject::Find(std::string_view path) const {
    const ObjectEntry* current = _entry;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view name =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const ObjectEntry* next = nullptr;
        for (const ObjectEntry* c : ExpandedChildren(*current))
            if (c->name == name) {
                next = c;
                break;
            }
        if (!next) return std::nullopt;
        current = next;
        if (slash == std::string_view::npos) return PlacedObject(*current);
        start = slash + 1;
    }
}

// Tests an object before its children and finishes one child's subtree before the next.
std::optional<PlacedObject> PlacedObject::FindNamed(std::string_view name) const {
    if (_entry->name == name) return *this;
    for (const ObjectEntry* c : ExpandedChildren(*_entry))
        if (auto found = PlacedObject(*c).FindNamed(name)) return found;
    return std::nullopt;
}

std::string PlacedObject::ChildNames() const {
    std::string names;
    for (const ObjectEntry* c : ExpandedChildren(*_entry))
        names += (names.empty() ? "\"" : ", \"") + c->name + "\"";
    return names.empty() ? "no objects" : names;
}

int PlacedObject::ChildCount() const { return static_cast<int>(ExpandedChildren(*_entry).size()); }

std::optional<PlacedObject> PlacedObject::Child(int index) const {
    const std::vector<const ObjectEntry*> children = ExpandedChildren(*_entry);
    if (index < 0 || index >= static_cast<int>(children.size())) return std::nullopt;
    return PlacedObject(*children[static_cast<size_t>(index)]);
}

bool PlacedObject::Has(std::type_index component) const {
    for (const ComponentSpec* c : ExpandedComponents(*_entry))
        if (c->type && c->type->type == component) return true;
    return false;
}

std::optional<PlacedObject> PlacedObject::FindWith(std::type_index component) const {
    if (Has(component)) return *this;
    for (const ObjectEntry* c : ExpandedChildren(*_entry))
        if (auto found = PlacedObject(*c).FindWith(component)) return found;
    return std::nullopt;
}

}  // namespace engine
