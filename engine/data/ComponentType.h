#pragma once
// One component type that data files may name: how to make it and how to read and copy its fields.
// The registry builds these from each type's field table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class CloneMap;
class Component;
class DataValue;
class PlacementCheck;
class ReadContext;
struct ComponentQuery;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::uint32_t callbackMask = 0;
    // How a path finds a component of this type on an object (wiring names targets by type name).
    const ComponentQuery* query = nullptr;
    // A new instance with its field defaults applied.
    std::function<std::unique_ptr<Component>()> create;
    // `fields` is an object of field values (or absent); unknown fields and bad values fail through ctx.
    std::function<void(Component& target, const DataValue& fields, ReadContext& ctx)> read;
    // Reads into scratch values only, so a file is checked without making the component.
    std::function<void(const DataValue& fields, ReadContext& ctx)> check;
    // The type's check against the objects around it (PlacementCheck.h); empty for most types.
    std::function<void(PlacementCheck& check)> checkPlacement;
    // Copies every described field from `from` to `to`, then points references at copies.
    std::function<void(const Component& from, Component& to, const CloneMap& map)> copy;
    // Throws a null pointer of the registered type, so IsA can ask "is it a U?" without an instance:
    // a handler for U* catches it exactly when U is an accessible base of (or is) the type.
    void (*throwNullPointer)() = nullptr;

    template <typename U>
    bool IsA() const {
        try {
            throwNullPointer();
        } catch (U*) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

}  // namespace engine
