#pragma once
// A type's table of editor-set fields: name, member and construction default, written once in the type's
// own `static void Describe(engine::Fields<T>& f)` and used to load scenes, templates and records, to report
// bad values by name, and to clone live objects:
//
//     static void Describe(engine::Fields<GameManager>& f) {
//         f.Field("winScreenDelay", &GameManager::winScreenDelay, 0.0f);
//         f.Field("enemyCounter", &GameManager::enemyCounter);   // a reference, resolved after load
//     }
//
// A field without a default keeps what the member's initialiser gave it. A derived type lists its base's
// fields with f.Include<Base>(). Describe is a member, so private fields may be listed. A component also
// lists the operations data may call by name (f.Method; see Operations.h).

#include "engine/data/FieldCodec.h"
#include "engine/data/Operations.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

template <typename T>
class Fields {
public:
    struct Entry {
        std::string name;
        std::function<void(T&)> applyDefault;  // empty when the field has no default of its own
        std::function<void(T&, const DataValue&, ReadContext&)> read;
        std::function<void(const DataValue&, ReadContext&)> check;
        std::function<void(const T&, T&, const CloneMap&)> copy;
        std::function<void(T&, const CloneMap&)> remap;
    };

    template <typename V, typename B>
    Fields& Field(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        Entry e = MakeEntry(std::move(name), member);
        Add(std::move(e));
        return *this;
    }

    template <typename V, typename B, typename D>
    Fields& Field(std::string name, V B::*member, D&& defaultValue) {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to another type");
        Entry e = MakeEntry(std::move(name), member);
        e.applyDefault = [member, value = V(std::forward<D>(defaultValue))](T& t) { t.*member = value; };
        Add(std::move(e));
        return *this;
    }

    // A public operation of T that scene wiring and animation events may call by name.
    template <typename B, typename... P>
    Fields& Method(const std::string& name, void (B::*method)(P...)) {
        Operations::Register<T>(name, method);
        return *this;
    }

    // Every field of base type B, ahead of the ones that follow (and its operations, with B's table).
    template <typename B>
    Fields& Include() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Include takes a base type");
        for (const auto& b : FieldsOf<B>().Entries()) {
            Entry e;
            e.name = b.name;
            if (b.applyDefault) e.applyDefault = [f = b.applyDefault](T& t) { f(static_cast<B&>(t)); };
            e.read = [f = b.read](T& t, const DataValue& v, ReadContext& ctx) {
                f(static_cast<B&>(t), v, ctx);
            };
            e.check = b.check;
            e.copy = [f = b.copy](const T& from, T& to, const CloneMap& map) {
                f(static_cast<const B&>(from), static_cast<B&>(to), map);
            };
            e.remap = [f = b.remap](T& t, const CloneMap& map) { f(static_cast<B&>(t), map); };
            Add(std::move(e));
        }
        return *this;
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    const Entry* Find(std::string_view name) const {
        for (const auto& e : _entries)
            if (e.name == name) return &e;
        return nullptr;
    }

    void ApplyDefaults(T& target) const {
        for (const auto& e : _entries)
            if (e.applyDefault) e.applyDefault(target);
    }

    // `object` holds field values by name; fields it leaves out keep their value. Unknown names fail.
    void Read(T& target, const DataValue& object, ReadContext& ctx) const {
        ForEachValue(object, ctx, [&](const Entry& e, const DataValue& v) { e.read(target, v, ctx); });
    }
    // Read without a target: the values are read into scratch copies and dropped.
    void Check(const DataValue& object, ReadContext& ctx) const {
        ForEachValue(object, ctx, [&](const Entry& e, const DataValue& v) { e.check(v, ctx); });
    }
    void Copy(const T& from, T& to, const CloneMap& map) const {
        for (const auto& e : _entries) e.copy(from, to, map);
    }
    void Remap(T& target, const CloneMap& map) const {
        for (const auto& e : _entries) e.remap(target, map);
    }

private:
    template <typename V, typename B>
    static Entry MakeEntry(std::string name, V B::*member) {
        Entry e;
        e.name = std::move(name);
        e.read = [member](T& t, const DataValue& v, ReadContext& ctx) {
            FieldCodec<V>::Read(v, t.*member, ctx);
        };
        e.check = [](const DataValue& v, ReadContext& ctx) {
            V scratch{};
            if constexpr (DescribedRecord<V>) FieldsOf<V>().ApplyDefaults(scratch);
            FieldCodec<V>::Read(v, scratch, ctx);
        };
        e.copy = [member](const T& from, T& to, const CloneMap& map) {
            to.*member = from.*member;
            FieldCodec<V>::Remap(to.*member, map);
        };
        e.remap = [member](T& t, const CloneMap& map) { FieldCodec<V>::Remap(t.*member, map); };
        return e;
    }

    void Add(Entry e) {
        if (Find(e.name)) throw std::logic_error("field '" + e.name + "' is described twice");
        _entries.push_back(std::move(e));
    }

    template <typename F>
    void ForEachValue(const DataValue& object, ReadContext& ctx, F&& each) const {
        if (object.IsAbsent()) return;
        if (!object.IsObject()) ctx.Fail("expected an object of field values, got " + object.Describe());
        for (const std::string& key : object.Keys()) {
            FieldScope at(ctx, key);
            const Entry* e = Find(key);
            if (!e) ctx.Fail(UnknownFieldMessage());
            each(*e, object.Find(key));
        }
    }

    std::string UnknownFieldMessage() const {
        if (_entries.empty()) return "unknown field: this type has no fields";
        std::string names;
        for (const auto& e : _entries) names += (names.empty() ? "" : ", ") + e.name;
        return "unknown field (known fields: " + names + ")";
    }

    std::vector<Entry> _entries;
};

// T's own Describe, if it has one.
template <typename T>
concept HasOwnDescribe = requires(Fields<T>& f) {
    T::Describe(f);
};

template <typename T>
const Fields<T>& FieldsOf() {
    if constexpr (!HasOwnDescribe<T>) {
        static_assert(
            !requires { &T::Describe; },
            "this type inherits Describe from a base: give it its own Describe(engine::Fields<T>&) "
            "that calls f.Include<Base>()");
    }
    static const Fields<T> table = [] {
        Fields<T> f;
        if constexpr (HasOwnDescribe<T>) T::Describe(f);
        return f;
    }();
    return table;
}

}  // namespace engine
