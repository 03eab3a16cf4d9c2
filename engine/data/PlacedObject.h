#pragma once
// An object as a scene or template file describes it, with what the templates it copies add: the view a
// component's load-time check has of the objects around it (see PlacementCheck.h).

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

struct ObjectEntry;

class PlacedObject {
public:
    explicit PlacedObject(const ObjectEntry& entry) : _entry(&entry) {}

    const std::string& Name() const;
    // The object at `path` below this one ("Gate/Left"), walked by child names as Transform::Find walks.
    std::optional<PlacedObject> Find(std::string_view path) const;
    // The first object called `name` at or below this one, depth-first, as rigs find their bones.
    std::optional<PlacedObject> FindNamed(std::string_view name) const;
    // Its children's names for messages: "\"Head\", \"Arm\"" or "no objects".
    std::string ChildNames() const;
    int ChildCount() const;
    // Its child number `index` in building order; nullopt past the end.
    std::optional<PlacedObject> Child(int index) const;
    // Whether it carries a component of the registered type, its template's included.
    bool Has(std::type_index component) const;
    template <typename T>
    bool Has() const {
        return Has(typeid(T));
    }
    // The first object carrying the component at or below this one, depth-first in file order.
    std::optional<PlacedObject> FindWith(std::type_index component) const;

private:
    const ObjectEntry* _entry;
};

}  // namespace engine
