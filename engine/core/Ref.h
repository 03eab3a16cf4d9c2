#pragma once
// A weak, generation-checked handle: reads as empty once its object has been destroyed.
// Every reference kept past one call is a Ref; raw pointers live within one call.

#include "engine/core/Object.h"

#include <cassert>
#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(_handle)); }
    T* operator->() const {
        T* object = Get();
        assert(object && "dereferenced an empty Ref");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { _handle = {}; }

    // Downcast; empty when the object is not a U.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectHandle Handle() const { return _handle; }
    // Two refs are equal when they name the same object, or both read empty.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }

private:
    ObjectHandle _handle;
};

}  // namespace engine
