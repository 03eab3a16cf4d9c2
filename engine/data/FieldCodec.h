/*
 * Turns parsed values into typed C++ fields, with the reader chosen at compile time from the
 * field's type. Lists and records recurse: a list hands its items to the item type's codec, and a
 * record goes through its own field table, both for reading and for remapping. Object references
 * and loaded assets are left to the ReadContext, so the same Read can serve a check that builds
 * nothing. Wrong shapes and ranges go to ctx.Fail, and the lines after it count on it not
 * returning.
 */
#pragma once
// How each kind of field value is read from a data file and how references in it are pointed at copies
// when an object tree is cloned. One FieldCodec<V> per value type:
//   static void Read(const DataValue& value, V& out, ReadContext& ctx);   // fails through ctx
//   static void Remap(V& value, const CloneMap& map);                     // references only
//
// File forms: numbers, true/false, text; enums by name; Vector2/3/4 as [x, y(, z, w)]; Quaternion as Euler
// degrees [x, y, z]; Color as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)"; LayerMask as a list of layer names
// or numbers, or a whole number of bits; lists as JSON lists; described records as objects of their fields;
// Ref<GameObject> and Ref<SomeComponent> as the path of an object in the same file (null for none);
// AssetRef<T> and AssetPath as content paths ("records/AdData.json").

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/data/AssetPath.h"
#include "engine/data/AssetRef.h"
#include "engine/data/CloneMap.h"
#include "engine/data/ComponentType.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/DataValue.h"
#include "engine/core/Layers.h"
#include "engine/data/ReadContext.h"
#include "engine/core/LayerMask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// Only declared here, which is enough for the templates below; the full definition must be visible
// where a record's codec is used.
template <typename T>
class Fields;
template <typename T>
const Fields<T>& FieldsOf();

// A plain record type with its own field table: it reads from an object of its fields.
template <typename R>
concept DescribedRecord = !std::is_base_of_v<Object, R> && requires(Fields<R> & f) {
    R::Describe(f);
};

// No reader for this value type: give the type a `static void Describe(engine::Fields<T>&)` or add a codec.
template <typename V>
struct FieldCodec;

namespace detail {

// Writes one float for each list element, so out needs room for maxCount. With fewer elements the
// rest of out is left alone, which the colour codec uses for its alpha.
template <typename V>
void ReadFloats(const DataValue& value, V* out, int minCount, int maxCount, const char* form,
                ReadContext& ctx) {
    if (!value.IsArray() || static_cast<int>(value.Size()) < minCount ||
        static_cast<int>(value.Size()) > maxCount)
        ctx.Fail(std::string("expected ") + form + ", got " + value.Describe());
    for (std::size_t i = 0; i < value.Size(); ++i) {
        DataValue v = value[i];
        // A value that is not a number reads as 0.0 and is caught by IsNumber on the next line.
        // The size is compared as a double, since 1e39 does not fit a float and must be refused
        // before the cast.
        double d = v.AsNumber();
        if (!v.IsNumber() || std::fabs(d) > std::numeric_limits<float>::max())
            ctx.Fail(std::string("expected ") + form + ", but element " + std::to_string(i) + " is " +
                     v.Describe());
        out[i] = static_cast<float>(d);
    }
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const DataValue& value, bool& out, ReadContext& ctx) {
        // Strict on purpose of type: 0, 1 and the text "true" are all refused.
        if (!value.IsBool()) ctx.Fail("expected true or false, got " + value.Describe());
        out = value.AsBool();
    }
    static void Remap(bool&, const CloneMap&) {}
};

// Takes all integral types except bool, which has its own codec. Character-sized types are read as
// numbers too, so a uint8_t field holds 0..255.
template <typename I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static void Read(const DataValue& value, I& out, ReadContext& ctx) {
        if (!value.IsInteger()) ctx.Fail("expected a whole number, got " + value.Describe());
        std::int64_t v = value.AsInteger();
        // For uint8_t, 255 fits and 256 does not. The upper bound is skipped for 64-bit types: a
        // signed one holds any int64, and the maximum of an unsigned one would become -1 as int64
        // and refuse every value.
        bool fits =
            std::is_signed_v<I>
                ? v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                      (sizeof(I) >= 8 || v <= static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                : v >= 0 && (sizeof(I) >= 8 || v <= static_cast<std::int64_t>(std::numeric_limits<I>::max()));
        if (!fits)
            ctx.Fail(value.Describe() + " is out of range (" +
                     std::to_string(+std::numeric_limits<I>::min()) + ".." +
                     std::to_string(+std::numeric_limits<I>::max()) + ")");
        out = static_cast<I>(v);
    }
    static void Remap(I&, const CloneMap&) {}
};

template <typename F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static void Read(const DataValue& value, F& out, ReadContext& ctx) {
        if (!value.IsNumber()) ctx.Fail("expected a number, got " + value.Describe());
        double d = value.AsNumber();
        // Compared before the cast, in double: 1e39 is refused for a float field but fits a
        // double.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            ctx.Fail(value.Describe() + " is out of range");
        out = static_cast<F>(d);
    }
    static void Remap(F&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::string> {
    static void Read(const DataValue& value, std::string& out, ReadContext& ctx) {
        if (!value.IsString()) ctx.Fail("expected text, got " + value.Describe());
        out = value.AsString();
    }
    static void Remap(std::string&, const CloneMap&) {}
};

template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void Read(const DataValue& value, E& out, ReadContext& ctx) {
        const auto& table = ctx.EnumTable(typeid(E));
        // Only names are matched, so a number fails even if an enumerator has that value. An
        // unknown name and a value that is not text end in the same message, which lists the names
        // in the table.
        if (value.IsString()) {
            for (const auto& [name, number] : table)
                if (name == value.AsString()) {
                    out = static_cast<E>(number);
                    return;
                }
        }
        std::string names;
        for (const auto& entry : table) names += (names.empty() ? "" : ", ") + entry.first;
        ctx.Fail("expected one of " + names + ", got " + value.Describe());
    }
    static void Remap(E&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const DataValue& value, Vector2& out, ReadContext& ctx) {
        float v[2];
        // The equal bounds demand exactly two elements, so both parts of v are set before they are
        // used.
        detail::ReadFloats(value, v, 2, 2, "[x, y]", ctx);
        out = {v[0], v[1]};
    }
    static void Remap(Vector2&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const DataValue& value, Vector3& out, ReadContext& ctx) {
        float v[3];
        detail::ReadFloats(value, v, 3, 3, "[x, y, z]", ctx);
        out = {v[0], v[1], v[2]};
    }
    static void Remap(Vector3&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vector4> {
    static void Read(const DataValue& value, Vector4& out, ReadContext& ctx) {
        float v[4];
        detail::ReadFloats(value, v, 4, 4, "[x, y, z, w]", ctx);
        out = {v[0], v[1], v[2], v[3]};
    }
    static void Remap(Vector4&, const CloneMap&) {}
};

template <>
struct FieldCodec<Quaternion> {
    static void Read(const DataValue& value, Quaternion& out, ReadContext& ctx) {
        float v[3];
        // Takes three angles, not the four parts of a quaternion; a list of four is refused.
        detail::ReadFloats(value, v, 3, 3, "Euler degrees [x, y, z]", ctx);
        out = Quaternion::Euler(v[0], v[1], v[2]);
    }
    static void Remap(Quaternion&, const CloneMap&) {}
};

template <>
struct FieldCodec<Color> {
    static void Read(const DataValue& value, Color& out, ReadContext& ctx) {
        if (value.IsString()) {
            // An empty result means the text is not a hex colour, so it is tested before it is
            // read.
            auto c = Color::FromHex(value.AsString());
            if (!c) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + value.Describe());
            out = *c;
            return;
        }
        // Alpha starts at 1 and is overwritten only by a fourth element: [1, 0, 0] becomes opaque
        // red.
        float v[4] = {0, 0, 0, 1};
        detail::ReadFloats(value, v, 3, 4, "a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"", ctx);
        // Runs over the elements in the file, not over all four parts, because the message
        // describes value[i] and a left-out alpha has no such element.
        for (std::size_t i = 0; i < value.Size(); ++i)
            if (!(v[i] >= 0.0f && v[i] <= 1.0f))
                ctx.Fail("colour parts run from 0 to 1, got " + value[i].Describe() + " at [" + std::to_string(i) +
                         "]");
        out = {v[0], v[1], v[2], v[3]};
    }
    static void Remap(Color&, const CloneMap&) {}
};

template <>
struct FieldCodec<LayerMask> {
    static void Read(const DataValue& value, LayerMask& out, ReadContext& ctx) {
        // A bare number is the bit mask itself, not a layer: 5 has bits 0 and 2 set, while the
        // list [5] sets bit 5 and gives 32.
        if (value.IsInteger()) {
            std::int64_t bits = value.AsInteger();
            // The bound is checked in 64 bits, because the cast below would drop the higher bits
            // without notice.
            if (bits < 0 || bits > 0xFFFFFFFFLL) ctx.Fail(value.Describe() + " is not a 32-bit layer mask");
            out = LayerMask(static_cast<std::uint32_t>(bits));
            return;
        }
        if (!value.IsArray()) ctx.Fail("expected a list of layer names or numbers, got " + value.Describe());
        LayerMask mask;
        for (std::size_t i = 0; i < value.Size(); ++i) {
            FieldScope at(ctx, i);
            DataValue v = value[i];
            // Names and numbers may be mixed in one list. The clamp makes the 64-bit number fit an
            // int: anything negative becomes -1 and a huge one becomes 99, so neither can wrap
            // round to a valid layer. Other values, such as 2.5 or true, become -1 as well.
            int layer =
                v.IsString()
                    ? Layers::NameToLayer(v.AsString())
                    : (v.IsInteger() ? static_cast<int>(std::clamp<std::int64_t>(v.AsInteger(), -1, 99))
                                     : -1);
            if (layer < 0 || layer >= Layers::kCount) ctx.Fail(v.Describe() + " is not a layer");
            // The layer was checked before the shift. Naming the same layer twice sets the same
            // bit again and changes nothing.
            mask.value |= 1u << layer;
        }
        out = mask;
    }
    static void Remap(LayerMask&, const CloneMap&) {}
};

template <typename E>
struct FieldCodec<std::vector<E>> {
    static void Read(const DataValue& value, std::vector<E>& out, ReadContext& ctx) {
        if (!value.IsArray()) ctx.Fail("expected a list, got " + value.Describe());
        // Filled as a local and moved over at the end, so a bad element leaves out as it was. The
        // file's list replaces the old one and is not appended to it.
        std::vector<E> items(value.Size());
        for (std::size_t i = 0; i < value.Size(); ++i) {
            FieldScope at(ctx, i);
            // Elements start from their type's own defaults, as a new list entry would.
            ReadElement(value[i], items[i], ctx);
        }
        out = std::move(items);
    }
    // Passes the map on to the items, so references inside nested lists and records are reached as
    // well.
    static void Remap(std::vector<E>& items, const CloneMap& map) {
        for (auto& item : items) FieldCodec<E>::Remap(item, map);
    }

private:
    static void ReadElement(const DataValue& value, E& item, ReadContext& ctx) {
        // Defaults go in before Read, as applying them afterwards could overwrite what the file
        // gave. Item types without a field table start value-initialized, such as 0 for numbers.
        if constexpr (DescribedRecord<E>) FieldsOf<E>().ApplyDefaults(item);
        FieldCodec<E>::Read(value, item, ctx);
    }
};

template <typename R>
requires DescribedRecord<R>
struct FieldCodec<R> {
    static void Read(const DataValue& value, R& out, ReadContext& ctx) {
        if (!value.IsObject()) ctx.Fail("expected an object of fields, got " + value.Describe());
        // No defaults are applied here, unlike for list items: the table gets the record as the
        // caller left it.
        FieldsOf<R>().Read(out, value, ctx);
    }
    static void Remap(R& record, const CloneMap& map) { FieldsOf<R>().Remap(record, map); }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const DataValue& value, Ref<GameObject>& out, ReadContext& ctx) {
        // Null is how a file says "no object". An absent value is not null, so it goes on to the
        // failure below.
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString())
            ctx.Fail("expected the path of an object in this file, or null; got " + value.Describe());
        // What comes back depends on the context: CheckContext verifies the path and returns null,
        // so a null here does not prove that the file named no object.
        out = ctx.ResolveObject(value.AsString());
    }
    static void Remap(Ref<GameObject>& ref, const CloneMap& map) {
        // If the map has no copy of the target, the reference keeps pointing at the original.
        if (Object* copy = map.Find(ref.Get())) ref = static_cast<GameObject*>(copy);
    }
};

// How a path names a U: the first component of that object that is a U.
template <typename U>
requires std::is_base_of_v<Component, U>
const ComponentQuery& ComponentQueryOf() {
    // Built once per U on first use, so the returned reference stays valid. The second entry
    // judges a component type before any object exists, and the last one fetches the component
    // from a real object. The third is true when a Transform is a U, as for Ref<Transform>;
    // CheckContext then accepts the object without looking at its component list.
    static const ComponentQuery query{
        typeid(U),
        [](const ComponentType& type) { return type.IsA<U>(); },
        std::is_base_of_v<U, Transform>,
        [](GameObject& object) -> Component* { return object.GetComponent<U>(); },
    };
    return query;
}

template <typename U>
requires std::is_base_of_v<Component, U>
struct FieldCodec<Ref<U>> {
    static void Read(const DataValue& value, Ref<U>& out, ReadContext& ctx) {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString())
            ctx.Fail("expected the path of an object in this file, or null; got " + value.Describe());
        // The context returns a plain Component pointer, so it is cast to U here; a null result
        // stays null.
        out = dynamic_cast<U*>(ctx.ResolveComponent(value.AsString(), ComponentQueryOf<U>()));
    }
    static void Remap(Ref<U>& ref, const CloneMap& map) {
        // Replaced only when a copy was found; the map hands back an Object, which has to be cast
        // to U again.
        if (Object* copy = map.Find(ref.Get())) ref = dynamic_cast<U*>(copy);
    }
};

template <typename T>
struct FieldCodec<AssetRef<T>> {
    static void Read(const DataValue& value, AssetRef<T>& out, ReadContext& ctx) {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString()) ctx.Fail("expected a content path, or null; got " + value.Describe());
        // The value goes along with its text because the context may key the loaded asset on the
        // value's identity, as CheckContext does.
        out = AssetRef<T>::FromHandle(
            ctx.ResolveAsset(typeid(std::remove_const_t<T>), value.AsString(), value));
    }
    // Nothing to remap: a clone goes on using the same asset as its original.
    static void Remap(AssetRef<T>&, const CloneMap&) {}
};

template <>
struct FieldCodec<AssetPath> {
    static void Read(const DataValue& value, AssetPath& out, ReadContext& ctx) {
        if (value.IsNull()) {
            out = {};
            return;
        }
        if (!value.IsString()) ctx.Fail("expected a content path, or null; got " + value.Describe());
        std::string error;
        // Unlike AssetRef, this does not ask the context for an asset; the field keeps the
        // normalized path as text. An empty result means the path was refused, with the reason in
        // error.
        auto normal = ContentPaths::Normalize(value.AsString(), error);
        if (!normal) ctx.Fail(error);
        out.path = *normal;
    }
    static void Remap(AssetPath&, const CloneMap&) {}
};

}  // namespace engine
