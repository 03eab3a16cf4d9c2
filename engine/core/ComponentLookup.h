#pragma once
// Component lookups by type without a dynamic_cast per component and call: each component's own type
// gets a small number on its first lookup, and each type looked up keeps, per number, where its part sits
// in such a component or that it has none. Lookups of base classes and interfaces answer as dynamic_cast
// does, since the first answer for a pair of types is dynamic_cast's own.

#include "engine/core/Component.h"

#include <cstddef>
#include <limits>
#include <mutex>
#include <vector>

namespace engine {

class ComponentLookup {
public:
    // The number of the component's own (most derived) type; the same for every component of that type.
    static int IndexOf(const Component& component) {
        int index = component._typeIndex.load(std::memory_order_relaxed);
        return index >= 0 ? index : Assign(component);
    }

    // The component as a T, or null when it is none.
    template <typename T>
    static T* Cast(Component* component) {
        if (!component) return nullptr;
        constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
        constexpr std::ptrdiff_t kNone = kUnknown + 1;
        // Per thread, so lookups from jobs need no lock.
        thread_local std::vector<std::ptrdiff_t> offsets;
        auto index = static_cast<size_t>(IndexOf(*component));
        if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[index];
        char* base = reinterpret_cast<char*>(component);
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(component);
            offset = t ? reinterpret_cast<char*>(t) - base : kNone;
            return t;
        }
        return offset == kNone ? nullptr : reinterpret_cast<T*>(base + offset);
    }

    // Components are listed by type from their attaching to their end, so a search for a type no live
    // component is (nor derives from) can answer without walking the world.
    static void NoteAttached(Component& component);
    static void NoteGone(Component& component);
    // False only when no live attached component is a T.
    template <typename T>
    static bool MayExist() {
        Census& c = TheCensus();
        std::lock_guard<std::mutex> hold(c.lock);
        for (const std::vector<Component*>& ofType : c.live)
            if (!ofType.empty() && Cast<T>(ofType.front())) return true;
        return false;
    }

private:
    struct Census {
        std::mutex lock;
        std::vector<std::vector<Component*>> live;  // by type number, in no order
    };
    static Census& TheCensus();
    static int Assign(const Component& component);
};

}  // namespace engine
