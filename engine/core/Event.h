#pragma once
// Typed multicast events. Handlers are called in the order they were added, over a snapshot taken
// when the event fires, so a handler may add or remove handlers (the change applies to the next
// firing). A handler bound to an engine Object is held weakly: once that object is destroyed the
// handler is skipped and dropped, so a static event never calls into a dead object.
// Duplicates are allowed; Remove drops one occurrence (the last added).

#include "engine/core/Object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <typename Signature>
class Event;

template <typename... Args>
class Event<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    // Member handler; identity is (object, method).
    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        Entry entry = MakeMemberEntry(object, method);
        if constexpr (std::is_base_of_v<Object, T>) {
            ObjectHandle h = static_cast<Object*>(object)->Handle();
            entry.call = [h, method](Args... args) {
                if (Object* o = Object::Resolve(h)) (static_cast<T*>(o)->*method)(args...);
            };
        } else {
            entry.call = [object, method](Args... args) { (object->*method)(args...); };
        }
        _entries->push_back(std::move(entry));
    }

    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveMatching(MakeMemberEntry(object, method));
    }

    // Free or static function handler; identity is the function.
    void Add(void (*function)(Args...)) {
        Entry entry = MakeFunctionEntry(function);
        entry.call = function;
        _entries->push_back(std::move(entry));
    }
    void Remove(void (*function)(Args...)) { RemoveMatching(MakeFunctionEntry(function)); }

    // Any callable, optionally bound to an owner whose destruction ends it. Returns a token for Disconnect.
    uint64_t Connect(Function function, const Object* owner = nullptr) {
        Entry entry;
        entry.token = ++_nextToken;
        if (owner) {
            entry.owner = owner->Handle();
            entry.hasOwner = true;
        }
        entry.call = std::move(function);
        _entries->push_back(std::move(entry));
        return entry.token;
    }
    void Disconnect(uint64_t token) {
        auto& v = *_entries;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.token == token; }), v.end());
    }

    void Invoke(Args... args) {
        Prune();
        if (_entries->empty()) return;
        auto snapshot = *_entries;
        for (auto& entry : snapshot) {
            if (entry.hasOwner && !Object::Resolve(entry.owner)) continue;
            entry.call(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    int Count() const {
        return static_cast<int>(std::count_if(_entries->begin(), _entries->end(), [](const Entry& e) {
            return !e.hasOwner || Object::Resolve(e.owner);
        }));
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { _entries->clear(); }

private:
    struct Entry {
        ObjectHandle owner;
        bool hasOwner = false;
        const void* target = nullptr;           // object or function address
        std::array<unsigned char, 16> method{};  // member-pointer bytes
        uint64_t token = 0;
        Function call;
    };

    template <typename T, typename M>
    static Entry MakeMemberEntry(T* object, M method) {
        static_assert(sizeof(M) <= 16, "unsupported member pointer size");
        Entry entry;
        entry.target = static_cast<const void*>(object);
        std::memcpy(entry.method.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, T>) {
            entry.owner = static_cast<Object*>(object)->Handle();
            entry.hasOwner = true;
        }
        return entry;
    }
    static Entry MakeFunctionEntry(void (*function)(Args...)) {
        Entry entry;
        entry.target = reinterpret_cast<const void*>(function);
        return entry;
    }

    void RemoveMatching(const Entry& key) {
        auto& v = *_entries;
        for (auto it = v.rbegin(); it != v.rend(); ++it) {
            if (it->token == 0 && it->target == key.target && it->method == key.method &&
                it->owner == key.owner) {
                v.erase(std::next(it).base());
                return;
            }
        }
    }

    void Prune() {
        auto& v = *_entries;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](const Entry& e) { return e.hasOwner && !Object::Resolve(e.owner); }),
                v.end());
    }

    // Heap-held so an event can be moved while keeping handlers (events are members of components).
    std::unique_ptr<std::vector<Entry>> _entries = std::make_unique<std::vector<Entry>>();
    uint64_t _nextToken = 0;
};

}  // namespace engine
